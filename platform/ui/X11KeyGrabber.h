#pragma once

#include "platform/ui/KeyGrabber.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace platform::ui {

// Global shortcuts through key grabs on the X server's root window, on a
// connection of its own (so it works whatever Qt's platform plugin is). Caps Lock
// and Num Lock do not matter: each combination is grabbed with and without them.
class X11KeyGrabber : public KeyGrabber {
    Q_OBJECT

public:
    // The display named, or DISPLAY when empty; unavailable when none answers.
    explicit X11KeyGrabber(const QByteArray& displayName = {});
    ~X11KeyGrabber() override;

    bool isAvailable() const override;
    bool grab(const Shortcut& shortcut) override;
    void release(const Shortcut& shortcut) override;

    // The X keysym of a Qt key; none for keys this grabber does not know.
    static std::optional<quint32> keysymForKey(int qtKey);

private:
    struct Grab {
        quint8 keycode = 0;
        quint16 modifiers = 0;
        int count = 0;
    };
    struct Connection;

    std::optional<Grab> resolve(const Shortcut& shortcut) const;
    bool grabAllLockVariants(const Grab& grab);
    void ungrabAllLockVariants(const Grab& grab);
    void readEvents();
    void regrabAfterMappingChange();

    std::unique_ptr<Connection> m_connection;
    QHash<Shortcut, Grab> m_grabs;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform::ui
