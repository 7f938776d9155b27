#include "platform/accessibility/AtspiConnection.h"

#include <atspi/atspi-gmain.h>

#include <climits>

namespace platform::ax {

namespace {

// What libatspi subscribes to at start: the change events of every
// application, which only feed a cache that is not consulted here.
const char* const eventRules[] = {
    "type='signal',interface='org.a11y.atspi.Cache',member='AddAccessible'",
    "type='signal',interface='org.a11y.atspi.Cache',member='RemoveAccessible'",
    "type='signal',interface='org.a11y.atspi.Event.Object',member='ChildrenChanged'",
    "type='signal',interface='org.a11y.atspi.Event.Object',member='PropertyChange'",
    "type='signal',interface='org.a11y.atspi.Event.Object',member='StateChanged'",
};

// libatspi keeps the elements it handed out in a table per application; an
// entry nobody else holds any more is released this often.
constexpr qint64 releaseIntervalMilliseconds = 60 * 1000;
constexpr qint64 desktopRereadMilliseconds = 5 * 1000;

std::mutex openMutex;
std::shared_ptr<AtspiConnection>& pendingConnection()
{
    static std::shared_ptr<AtspiConnection> connection;
    return connection;
}
std::shared_future<bool>& pendingStart()
{
    static std::shared_future<bool> started;
    return started;
}

} // namespace

bool AtspiBudget::next()
{
    const qint64 remaining = m_deadline.remainingTime();
    if (remaining == 0) return false;
    m_allowance = remaining < 0 || remaining > INT_MAX ? INT_MAX : remaining;
    // No longer start-up grace for applications that have just appeared: the
    // messaging timeout is the bound.
    atspi_set_timeout(int(m_allowance), 0);
    m_exchange.start();
    return true;
}

Error AtspiBudget::failed(Error otherwise) const
{
    // libdbus gives up after exactly the timeout it was handed; a refusal comes
    // back at once.
    if (m_exchange.isValid() && m_exchange.elapsed() * 10 >= m_allowance * 9) return Error::timedOut;
    return otherwise;
}

std::shared_ptr<AtspiConnection> AtspiConnection::open(int timeoutMilliseconds)
{
    std::lock_guard lock(openMutex);
    std::shared_ptr<AtspiConnection>& connection = pendingConnection();
    std::shared_future<bool>& started = pendingStart();
    if (!connection) {
        connection.reset(new AtspiConnection());
        auto promise = std::make_shared<std::promise<bool>>();
        started = promise->get_future().share();
        AtspiConnection* raw = connection.get();
        raw->m_thread = std::thread([raw, promise] { raw->threadMain(promise); });
    }
    if (started.wait_for(std::chrono::milliseconds(qMax(0, timeoutMilliseconds))) !=
        std::future_status::ready)
        return nullptr; // still connecting; a later call waits again
    if (started.get()) return connection;
    // Nothing of libatspi was set up: the next call may try afresh.
    connection->m_thread.join();
    connection.reset();
    return nullptr;
}

AtspiConnection::~AtspiConnection()
{
    stop();
}

void AtspiConnection::stop()
{
    m_stopping = true;
    {
        std::lock_guard lock(m_postMutex);
        if (m_running) g_main_context_wakeup(m_context);
    }
    if (!m_thread.joinable()) return;
    if (isOnThread())
        m_thread.detach();
    else
        m_thread.join();
}

void AtspiConnection::post(std::function<void()> job)
{
    std::lock_guard lock(m_postMutex);
    if (!m_running) return;
    g_main_context_invoke_full(
        m_context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(job)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void AtspiConnection::threadMain(std::shared_ptr<std::promise<bool>> started)
{
    m_threadId = std::this_thread::get_id();
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    atspi_set_timeout(int(defaultTimeout * 1000), 0);

    // The bus is looked for first: atspi_init() cannot be undone, and after it
    // has failed every libatspi call would end the process.
    DBusConnection* bus = atspi_get_a11y_bus();
    if (!bus || atspi_init() > 1) {
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        started->set_value(false);
        return;
    }
    m_context = context;
    m_bus = bus;
    // Off GLib's default context, which Qt's main thread runs.
    atspi_set_main_context(context);
    for (const char* rule : eventRules)
        dbus_bus_remove_match(bus, rule, nullptr);
    m_desktop = atspi_get_desktop(0);
    adoptConnections();
    m_sinceRelease.start();
    {
        std::lock_guard lock(m_postMutex);
        m_running = true;
    }
    started->set_value(true);

    while (!m_stopping) {
        g_main_context_iteration(context, TRUE);
        adoptConnections();
        if (m_sinceRelease.elapsed() > releaseIntervalMilliseconds) {
            releaseUnusedElements();
            m_sinceRelease.restart();
        }
    }

    {
        std::lock_guard lock(m_postMutex);
        m_running = false;
    }
    // Jobs still queued go with the context without running.
    for (AtspiAccessible* root : std::as_const(m_rootOfPid))
        g_object_unref(root);
    m_rootOfPid.clear();
    for (AtspiApplication* application : std::as_const(m_applications))
        g_object_unref(application);
    m_applications.clear();
    if (m_desktop) g_object_unref(m_desktop);
    m_desktop = nullptr;
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

void AtspiConnection::track(AtspiAccessible* accessible)
{
    if (!accessible) return;
    AtspiApplication* application = accessible->parent.app;
    if (!application || m_applications.contains(application)) return;
    g_object_ref(application);
    m_applications.insert(application);
}

void AtspiConnection::adoptConnections()
{
    // libatspi asks every application it meets for a direct connection and,
    // once it has one, hooks it into GLib's default context. The applications
    // are those of the elements handed out (tracked) and those of the desktop.
    if (m_desktop && m_desktop->children) {
        for (guint i = 0; i < m_desktop->children->len; ++i)
            track(static_cast<AtspiAccessible*>(g_ptr_array_index(m_desktop->children, i)));
    }
    for (auto it = m_applications.begin(); it != m_applications.end();) {
        AtspiApplication* application = *it;
        if (!application->bus) {
            // Gone from the bus: libatspi has let go of it.
            g_object_unref(application);
            it = m_applications.erase(it);
            continue;
        }
        if (application->bus != m_bus) atspi_dbus_connection_setup_with_g_main(application->bus, m_context);
        ++it;
    }
}

void AtspiConnection::releaseUnusedElements()
{
    for (AtspiApplication* application : std::as_const(m_applications)) {
        if (!application->hash) continue;
        g_hash_table_foreach_remove(
            application->hash,
            [](gpointer, gpointer value, gpointer) -> gboolean {
                return G_IS_OBJECT(value) && G_OBJECT(value)->ref_count == 1;
            },
            nullptr);
    }
}

bool AtspiConnection::isGone(AtspiAccessible* accessible)
{
    return !accessible || !accessible->parent.app || !accessible->parent.app->bus;
}

std::optional<pid_t> AtspiConnection::processOf(AtspiAccessible* accessible, AtspiBudget& budget,
                                                Error& error)
{
    if (isGone(accessible)) {
        error = Error::invalidElement;
        return std::nullopt;
    }
    const QByteArray busName(accessible->parent.app->bus_name);
    if (auto it = m_pidOfBusName.constFind(busName); it != m_pidOfBusName.cend()) return *it;

    // libatspi asks the bus without a timeout of its own; ask it ourselves.
    if (!budget.next()) {
        error = Error::timedOut;
        return std::nullopt;
    }
    DBusMessage* message = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    const char* name = busName.constData();
    dbus_message_append_args(message, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusError dbusError;
    dbus_error_init(&dbusError);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(m_bus, message, budget.allowance(), &dbusError);
    dbus_message_unref(message);
    dbus_uint32_t pid = 0;
    const bool ok =
        reply && dbus_message_get_args(reply, &dbusError, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID);
    if (reply) dbus_message_unref(reply);
    dbus_error_free(&dbusError);
    if (!ok || pid == 0 || pid > quint32(INT_MAX)) {
        error = budget.failed(Error::invalidElement);
        return std::nullopt;
    }
    m_pidOfBusName.insert(busName, pid_t(pid));
    return pid_t(pid);
}

AtspiAccessible* AtspiConnection::applicationOfProcess(pid_t pid, AtspiBudget& budget, Error& error)
{
    error = Error::success;
    if (AtspiAccessible* root = m_rootOfPid.value(pid); root && !isGone(root)) return g_object_ref(root);

    // Applications come and go on the desktop; its list is read again when it
    // changed (in length, or by an application that left), and now and then
    // for one that came as another left.
    bool anyGone = false;
    for (auto it = m_rootOfPid.begin(); it != m_rootOfPid.end();) {
        if (isGone(*it)) {
            g_object_unref(*it);
            it = m_rootOfPid.erase(it);
            anyGone = true;
        } else {
            ++it;
        }
    }
    if (!budget.next()) {
        error = Error::timedOut;
        return nullptr;
    }
    GError* gerror = nullptr;
    const int count = atspi_accessible_get_child_count(m_desktop, &gerror);
    if (gerror || count < 0) {
        g_clear_error(&gerror);
        error = budget.failed(Error::cannotComplete);
        return nullptr;
    }
    if (count != m_desktopChildCount || anyGone || !m_sinceDesktopRead.isValid() ||
        m_sinceDesktopRead.hasExpired(desktopRereadMilliseconds)) {
        for (int i = 0; i < count; ++i) {
            if (!budget.next()) {
                error = Error::timedOut;
                return nullptr;
            }
            AtspiAccessible* child = atspi_accessible_get_child_at_index(m_desktop, i, &gerror);
            g_clear_error(&gerror);
            if (!child) continue; // left meanwhile
            track(child);
            Error pidError = Error::success;
            const std::optional<pid_t> childPid = processOf(child, budget, pidError);
            if (pidError == Error::timedOut) {
                g_object_unref(child);
                error = Error::timedOut;
                return nullptr;
            }
            // A process with more than one connection to the bus is its first.
            if (childPid && !m_rootOfPid.contains(*childPid))
                m_rootOfPid.insert(*childPid, child);
            else
                g_object_unref(child);
        }
        m_desktopChildCount = count;
        m_sinceDesktopRead.start();
    }
    if (AtspiAccessible* root = m_rootOfPid.value(pid)) return g_object_ref(root);
    error = Error::invalidElement;
    return nullptr;
}

} // namespace platform::ax
