#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform::windows {

// How long the user has not touched keyboard or pointer. In an X11 session
// this comes from the screensaver extension of the server named by DISPLAY; in
// a Wayland session from the compositor (GNOME's Mutter, KDE's screen saver
// service), else from logind's idle hint, and the X server (XWayland) only when
// neither answers. An X11 session without the extension asks the same
// services. With none of them the idle time is unknown.
class IdleTime {
public:
    // Seconds since the last input, or none when it cannot be known.
    static std::optional<double> secondsSinceLastInput();

    // Replaces the source for tests (and for the in-memory world); an empty
    // function restores the platform's source.
    using Source = std::function<std::optional<double>()>;
    static void setSourceForTesting(Source source);

    // Reads the idle time from the X server at the given display name (empty:
    // DISPLAY). Opens a connection for this call only.
    static std::optional<double> secondsSinceLastInputOnDisplay(const QString& displayName);
};

} // namespace platform::windows
