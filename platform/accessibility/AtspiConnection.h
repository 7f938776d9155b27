#pragma once

#include "platform/accessibility/Error.h"

#include <dbus/dbus.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::ax {

// An object of an application on the accessibility bus: its bus name and
// object path, as AT-SPI references objects.
struct AtspiObject {
    QByteArray bus;
    QByteArray path;

    bool isNull() const { return bus.isEmpty() || path.isEmpty() || path == "/org/a11y/atspi/null"; }
    bool operator==(const AtspiObject&) const = default;
};

// The time one element call may take, spent over the exchanges it makes.
class AtspiBudget {
public:
    explicit AtspiBudget(const QDeadlineTimer& deadline) : m_deadline(deadline) {}

    // Milliseconds for the next exchange; none when nothing is left.
    std::optional<int> next();
    // A missing reply: timedOut when the exchange used what it was given, else
    // the peer went away meanwhile.
    Error noReply() const;
    const QDeadlineTimer& deadline() const { return m_deadline; }

private:
    QDeadlineTimer m_deadline;
    QElapsedTimer m_exchange;
    qint64 m_allowance = 0;
};

using MessagePtr = std::unique_ptr<DBusMessage, void (*)(DBusMessage*)>;

// The answer to one method call: the reply, or the error that stands for the
// failure (and the D-Bus error's name).
struct AtspiReply {
    MessagePtr message{nullptr, dbus_message_unref};
    Error error = Error::failure;
    QByteArray errorName;

    bool ok() const { return error == Error::success; }
};

// The process's connection to the desktop's accessibility bus.
//
// The bus is found and opened by libatspi (environment, X11 root window or
// the session bus's org.a11y.Bus, as every AT-SPI client does); the calls are
// plain D-Bus method calls of the AT-SPI interfaces, made with libdbus on that
// connection. libatspi's own object layer is not used: it is not thread-safe,
// and it hooks the connections it opens to each application into GLib's
// default context, which Qt's main thread runs, so the sampling thread could
// not call it safely. Plain calls are thread-safe, each bounded by its own
// timeout, and tell their failures apart by the error's name.
class AtspiConnection {
public:
    // The connection of this process, opened on first use and again after the
    // bus went away. None when no accessibility bus answered within the
    // timeout; a later call tries again.
    static std::shared_ptr<AtspiConnection> open(int timeoutMilliseconds);
    ~AtspiConnection();
    AtspiConnection(const AtspiConnection&) = delete;
    AtspiConnection& operator=(const AtspiConnection&) = delete;

    // Sends a method call (taking it) and waits for the answer within the
    // budget. Thread-safe.
    AtspiReply call(DBusMessage* message, AtspiBudget& budget);

    // False once the bus has gone away; open() then looks it up again.
    bool isConnected() const;

    // How many method calls went out on this connection (for measurements).
    quint64 callCount() const { return m_calls.load(); }

    // The messaging timeout of elements without one of their own, in seconds.
    double globalTimeout() const { return m_globalTimeout.load(); }
    void setGlobalTimeout(double seconds) { m_globalTimeout.store(seconds > 0 ? seconds : defaultTimeout); }
    static constexpr double defaultTimeout = 6.0;

    // The desktop's applications as the registry lists them (bus name and
    // object path); none with the error.
    std::optional<QList<AtspiObject>> registryApplications(AtspiBudget& budget, Error& error);
    // The process behind a bus name.
    std::optional<pid_t> processOf(const QByteArray& bus, AtspiBudget& budget, Error& error);
    // The application object of a process; none with the error.
    std::optional<AtspiObject> applicationOfProcess(pid_t pid, AtspiBudget& budget, Error& error);

    static const QByteArray registry;
    static const QByteArray rootPath;

private:
    explicit AtspiConnection(DBusConnection* connection);
    void drain();

    DBusConnection* m_connection;
    std::atomic<double> m_globalTimeout{defaultTimeout};
    std::atomic<quint64> m_calls{0};

    // Bus names are never reused, so their processes are kept; the
    // applications of processes are checked on use.
    std::mutex m_pidsMutex;
    QHash<QByteArray, pid_t> m_pidOfBus;
    std::timed_mutex m_scanMutex;
    QHash<pid_t, QByteArray> m_busOfPid;
};

} // namespace platform::ax
