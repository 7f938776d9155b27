#pragma once

#include <QDBusConnection>

#include <chrono>
#include <optional>

namespace platform::windows {

// The idle time the desktop session tells over D-Bus: the compositor's
// (GNOME's org.gnome.Mutter.IdleMonitor, else org.freedesktop.ScreenSaver as
// KDE serves it), else logind's session idle hint. In a Wayland session only
// the compositor sees all input; an X server beside it (XWayland) sees only
// what goes to X11 windows.
class SessionIdleTime {
public:
    SessionIdleTime(QDBusConnection sessionBus, QDBusConnection systemBus);

    // Seconds since the last input as the compositor counts them; none when
    // no compositor answers.
    std::optional<double> compositorIdleSeconds() const;
    // From logind's IdleHint and IdleSinceHintMonotonic of this session: 0
    // while the session is not idle. None when logind does not answer.
    std::optional<double> logindIdleSeconds() const;
    // The compositor's, else logind's.
    std::optional<double> secondsSinceLastInput() const;

    // What one call may wait.
    static constexpr int callTimeoutMs = 250;

private:
    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
};

} // namespace platform::windows
