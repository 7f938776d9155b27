#pragma once

#include "platform/ui/Shortcut.h"

#include <QObject>

#include <memory>

namespace platform::ui {

// Catches a key combination system-wide, whichever program has the focus.
// Grabs are counted: a shortcut grabbed twice stays grabbed until released twice.
class KeyGrabber : public QObject {
    Q_OBJECT

public:
    ~KeyGrabber() override = default;

    // Whether grabs can work at all here (an X server is reachable).
    virtual bool isAvailable() const = 0;
    // False when the combination cannot be grabbed: no backend, a key the
    // keyboard does not have, or another program holds it.
    virtual bool grab(const Shortcut& shortcut) = 0;
    virtual void release(const Shortcut& shortcut) = 0;

    // The process-wide grabber: the X11 one (unavailable without an X server),
    // unless one was installed.
    static std::shared_ptr<KeyGrabber> shared();
    static void setShared(std::shared_ptr<KeyGrabber> grabber);

Q_SIGNALS:
    void activated(const platform::ui::Shortcut& shortcut);
};

} // namespace platform::ui
