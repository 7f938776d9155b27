#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace platform::power {

// One inhibitor lock of systemd-logind, as ListInhibitors gives it.
struct Inhibitor {
    // Colon-separated kinds: "idle", "sleep", "shutdown", "handle-lid-switch", ...
    QString what;
    // The holder's own description of itself, and its reason.
    QString who;
    QString why;
    // "block" keeps the machine from the listed kinds; "delay" only postpones them.
    QString mode;
    uid_t userIdentifier = 0;
    pid_t processIdentifier = 0;
    // The holder's executable name; empty when its process cannot be read.
    QString processName;

    bool operator==(const Inhibitor&) const = default;
};

// The inhibitor locks of all sessions, from org.freedesktop.login1 on the system
// bus.
class LogindInhibitors {
public:
    LogindInhibitors() = delete;

    // None when there is no system bus, no logind, or no answer within the
    // timeout.
    static std::optional<QList<Inhibitor>> list(int timeoutMilliseconds);

    // The executable name of a process (the last component of its executable's
    // path, else its kernel name); empty when the process cannot be read.
    static QString processName(pid_t processIdentifier);
};

} // namespace platform::power
