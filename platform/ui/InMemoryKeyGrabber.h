#pragma once

#include "platform/ui/KeyGrabber.h"

#include <QHash>
#include <QSet>

namespace platform::ui {

// Grabs nothing for real; tests press shortcuts on it.
class InMemoryKeyGrabber : public KeyGrabber {
    Q_OBJECT

public:
    explicit InMemoryKeyGrabber(bool available = true) : m_available(available) {}

    bool isAvailable() const override { return m_available; }
    bool grab(const Shortcut& shortcut) override;
    void release(const Shortcut& shortcut) override;

    bool isGrabbed(const Shortcut& shortcut) const { return m_grabs.value(shortcut) > 0; }
    // Combinations another program holds: grabbing them fails.
    void setTakenElsewhere(const Shortcut& shortcut) { m_taken.insert(shortcut); }
    // A key press of the combination: reported only while it is grabbed.
    void press(const Shortcut& shortcut);

private:
    bool m_available;
    QHash<Shortcut, int> m_grabs;
    QSet<Shortcut> m_taken;
};

} // namespace platform::ui
