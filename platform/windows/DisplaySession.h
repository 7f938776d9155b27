#pragma once

#include <QByteArray>

namespace platform::windows {

// The kind of graphical session the process runs in, from its environment.
class DisplaySession {
public:
    enum class Type { none, x11, wayland };

    // Wayland when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE says so (an X
    // server beside it is XWayland); X11 when only DISPLAY is set.
    static Type current();
    static bool isWayland() { return current() == Type::wayland; }

    // The Qt platform plugins to try, in order, for this session: the
    // session's own first, the other as a fallback ("wayland;xcb"); empty
    // without a display, where Qt's own choice stands.
    static QByteArray qtPlatforms();
};

} // namespace platform::windows
