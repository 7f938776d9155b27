#include "platform/accessibility/AtspiConnection.h"

#include <atspi/atspi.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <thread>

namespace platform::ax {

const QByteArray AtspiConnection::registry = QByteArrayLiteral("org.a11y.atspi.Registry");
const QByteArray AtspiConnection::rootPath = QByteArrayLiteral("/org/a11y/atspi/accessible/root");

namespace {

std::mutex openMutex;
std::shared_ptr<AtspiConnection>& openedConnection()
{
    static std::shared_ptr<AtspiConnection> connection;
    return connection;
}
// The lookup under way, when one is: looking the bus up may wait on the
// session bus for long, so it runs apart and callers wait for it no longer
// than they are willing to.
std::shared_future<DBusConnection*>& pendingLookup()
{
    static std::shared_future<DBusConnection*> lookup;
    return lookup;
}

bool isOneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (std::strcmp(name, candidate) == 0) return true;
    }
    return false;
}

} // namespace

std::optional<int> AtspiBudget::next()
{
    const qint64 remaining = m_deadline.remainingTime();
    if (remaining == 0) return std::nullopt;
    m_allowance = remaining < 0 || remaining > INT_MAX ? INT_MAX : remaining;
    m_exchange.start();
    return int(m_allowance);
}

Error AtspiBudget::noReply() const
{
    // libdbus gives up after exactly the time it was handed; a peer that went
    // away answers at once.
    if (m_exchange.isValid() && m_exchange.elapsed() * 10 >= m_allowance * 9) return Error::timedOut;
    return Error::invalidElement;
}

std::shared_ptr<AtspiConnection> AtspiConnection::open(int timeoutMilliseconds)
{
    std::lock_guard lock(openMutex);
    std::shared_ptr<AtspiConnection>& connection = openedConnection();
    // A bus that went away (its launcher ended or restarted) is looked up
    // anew; elements made on the old one fail as gone.
    if (connection && !connection->isConnected()) connection.reset();
    if (connection) return connection;
    std::shared_future<DBusConnection*>& lookup = pendingLookup();
    if (!lookup.valid()) {
        dbus_threads_init_default();
        std::promise<DBusConnection*> promise;
        lookup = promise.get_future().share();
        std::thread([promise = std::move(promise)]() mutable {
            // libatspi's own connection, used by nothing else here: it is
            // only ever set up for libatspi's object layer by atspi_init().
            DBusConnection* bus = atspi_get_a11y_bus();
            if (bus) dbus_connection_ref(bus);
            promise.set_value(bus);
        }).detach();
    }
    if (lookup.wait_for(std::chrono::milliseconds(qMax(0, timeoutMilliseconds))) != std::future_status::ready)
        return nullptr; // still looking; a later call waits again
    DBusConnection* bus = lookup.get();
    lookup = {};
    if (!bus) return nullptr;
    connection.reset(new AtspiConnection(bus));
    return connection;
}

AtspiConnection::AtspiConnection(DBusConnection* connection) : m_connection(connection)
{
    // A lost bus is to end no process.
    dbus_connection_set_exit_on_disconnect(m_connection, FALSE);
}

bool AtspiConnection::isConnected() const
{
    return dbus_connection_get_is_connected(m_connection);
}

AtspiConnection::~AtspiConnection()
{
    dbus_connection_unref(m_connection);
}

void AtspiConnection::drain()
{
    // Nothing here listens for messages; what arrives unasked (late answers to
    // calls that timed out, the bus's own signals) is let go of rather than kept.
    while (dbus_connection_get_dispatch_status(m_connection) == DBUS_DISPATCH_DATA_REMAINS)
        dbus_connection_dispatch(m_connection);
}

AtspiReply AtspiConnection::call(DBusMessage* message, AtspiBudget& budget)
{
    AtspiReply answer;
    if (!message) {
        answer.error = Error::cannotComplete;
        return answer;
    }
    drain();
    const std::optional<int> allowance = budget.next();
    if (!allowance) {
        dbus_message_unref(message);
        answer.error = Error::timedOut;
        return answer;
    }
    m_calls.fetch_add(1);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_connection, message, *allowance, &error);
    dbus_message_unref(message);
    if (reply) {
        answer.message.reset(reply);
        answer.error = Error::success;
        return answer;
    }
    const char* name = error.name ? error.name : "";
    answer.errorName = QByteArray(name);
    if (isOneOf(name, {DBUS_ERROR_NO_REPLY, DBUS_ERROR_TIMEOUT, DBUS_ERROR_TIMED_OUT}))
        answer.error = budget.noReply();
    else if (isOneOf(name, {DBUS_ERROR_SERVICE_UNKNOWN, DBUS_ERROR_NAME_HAS_NO_OWNER,
                            DBUS_ERROR_UNKNOWN_OBJECT, DBUS_ERROR_DISCONNECTED}))
        answer.error = Error::invalidElement;
    else if (isOneOf(name, {DBUS_ERROR_UNKNOWN_METHOD, DBUS_ERROR_UNKNOWN_INTERFACE,
                            DBUS_ERROR_UNKNOWN_PROPERTY, DBUS_ERROR_NOT_SUPPORTED, DBUS_ERROR_INVALID_ARGS}))
        answer.error = Error::attributeUnsupported;
    else
        answer.error = Error::cannotComplete;
    dbus_error_free(&error);
    return answer;
}

std::optional<pid_t> AtspiConnection::processOf(const QByteArray& bus, AtspiBudget& budget, Error& error)
{
    {
        std::lock_guard lock(m_pidsMutex);
        if (auto it = m_pidOfBus.constFind(bus); it != m_pidOfBus.cend()) return *it;
    }
    DBusMessage* message = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                        DBUS_INTERFACE_DBUS, "GetConnectionUnixProcessID");
    const char* name = bus.constData();
    if (message) dbus_message_append_args(message, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    const AtspiReply reply = call(message, budget);
    dbus_uint32_t pid = 0;
    if (!reply.ok()) {
        // The bus answers for itself: an unknown name is an application that left.
        error = reply.error == Error::timedOut ? Error::timedOut : Error::invalidElement;
        return std::nullopt;
    }
    if (!dbus_message_get_args(reply.message.get(), nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID) ||
        pid == 0 || pid > quint32(INT_MAX)) {
        error = Error::invalidElement;
        return std::nullopt;
    }
    std::lock_guard lock(m_pidsMutex);
    m_pidOfBus.insert(bus, pid_t(pid));
    return pid_t(pid);
}

std::optional<QList<AtspiObject>> AtspiConnection::registryApplications(AtspiBudget& budget, Error& error)
{
    const AtspiReply reply = call(dbus_message_new_method_call(registry.constData(), rootPath.constData(),
                                                               "org.a11y.atspi.Accessible", "GetChildren"),
                                  budget);
    if (!reply.ok() || !dbus_message_has_signature(reply.message.get(), "a(so)")) {
        error = reply.error == Error::timedOut ? Error::timedOut : Error::cannotComplete;
        return std::nullopt;
    }
    QList<AtspiObject> applications;
    DBusMessageIter iter;
    DBusMessageIter array;
    dbus_message_iter_init(reply.message.get(), &iter);
    dbus_message_iter_recurse(&iter, &array);
    while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&array, &entry);
        const char* bus = nullptr;
        const char* path = nullptr;
        dbus_message_iter_get_basic(&entry, &bus);
        dbus_message_iter_next(&entry);
        dbus_message_iter_get_basic(&entry, &path);
        dbus_message_iter_next(&array);
        applications.append(AtspiObject{QByteArray(bus), QByteArray(path)});
    }
    return applications;
}

std::optional<AtspiObject> AtspiConnection::applicationOfProcess(pid_t pid, AtspiBudget& budget, Error& error)
{
    std::unique_lock scan(m_scanMutex, std::defer_lock);
    if (!scan.try_lock_for(budget.deadline().remainingTimeAsDuration())) {
        error = Error::timedOut;
        return std::nullopt;
    }
    if (const QByteArray known = m_busOfPid.value(pid); !known.isEmpty()) {
        // Still there? Its name goes with it when it ends.
        DBusMessage* message = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                            DBUS_INTERFACE_DBUS, "NameHasOwner");
        const char* name = known.constData();
        if (message) dbus_message_append_args(message, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
        const AtspiReply reply = call(message, budget);
        if (reply.error == Error::timedOut) {
            error = Error::timedOut;
            return std::nullopt;
        }
        dbus_bool_t has = FALSE;
        if (reply.ok() &&
            dbus_message_get_args(reply.message.get(), nullptr, DBUS_TYPE_BOOLEAN, &has, DBUS_TYPE_INVALID) &&
            has)
            return AtspiObject{known, rootPath};
        m_busOfPid.remove(pid);
    }

    const std::optional<QList<AtspiObject>> applications = registryApplications(budget, error);
    if (!applications) return std::nullopt;
    for (const AtspiObject& application : *applications) {
        Error pidError = Error::success;
        const std::optional<pid_t> childPid = processOf(application.bus, budget, pidError);
        if (pidError == Error::timedOut) {
            error = Error::timedOut;
            return std::nullopt;
        }
        // A process with more than one connection is its first.
        if (childPid && !m_busOfPid.contains(*childPid)) m_busOfPid.insert(*childPid, application.bus);
    }
    if (const QByteArray found = m_busOfPid.value(pid); !found.isEmpty()) return AtspiObject{found, rootPath};
    error = Error::invalidElement;
    return std::nullopt;
}

} // namespace platform::ax
