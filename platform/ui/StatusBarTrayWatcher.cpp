#include "platform/ui/StatusBarTrayWatcher.h"

#include "platform/foundation/Log.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform::ui {

namespace {

// The X tray of the application's screen has an owner.
bool hasXTray()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection)) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY"); display && std::strchr(display, '.'))
        screen = std::atoi(std::strchr(display, '.') + 1);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    if (screen < 0 || screen >= it.rem) screen = 0;
    const QByteArray name = QByteArray("_NET_SYSTEM_TRAY_S") + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE) return false; // nobody ever made the atom: no tray
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

namespace {
StatusBarTrayWatcher* g_sharedOverride = nullptr;
}

StatusBarTrayWatcher& StatusBarTrayWatcher::shared()
{
    if (g_sharedOverride) return *g_sharedOverride;
    static StatusBarTrayWatcher* watcher = new StatusBarTrayWatcher(QDBusConnection::sessionBus());
    return *watcher;
}

void StatusBarTrayWatcher::setShared(StatusBarTrayWatcher* watcher)
{
    g_sharedOverride = watcher;
}

StatusBarTrayWatcher::StatusBarTrayWatcher(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    if (m_bus.isConnected()) {
        m_serviceWatcher =
            new QDBusServiceWatcher(watcherService(), m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { recheck(); });
        // A panel that starts its host after the watcher says so.
        m_bus.connect(watcherService(), watcherPath(), watcherService(),
                      QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    }
    m_poll = new QTimer(this);
    m_poll->setInterval(std::chrono::seconds(5));
    connect(m_poll, &QTimer::timeout, this, [this] { recheck(); });
}

StatusBarTrayWatcher::~StatusBarTrayWatcher()
{
    if (m_bus.isConnected())
        m_bus.disconnect(watcherService(), watcherPath(), watcherService(),
                         QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
}

void StatusBarTrayWatcher::hostRegistered()
{
    recheck();
}

void StatusBarTrayWatcher::setPollInterval(std::chrono::milliseconds interval)
{
    m_poll->setInterval(interval);
}

bool StatusBarTrayWatcher::hasStatusNotifierHost()
{
    if (!m_bus.isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService(), watcherPath(),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcherService() << QStringLiteral("IsStatusNotifierHostRegistered");
    // Not started on demand: a watcher that is not running is no tray.
    get.setAutoStartService(false);
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return false;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool StatusBarTrayWatcher::lookForTray()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return hasStatusNotifierHost() || hasXTray();
}

bool StatusBarTrayWatcher::isAvailable()
{
    if (!m_known || !m_available) recheck();
    return m_available;
}

void StatusBarTrayWatcher::recheck()
{
    const bool available = lookForTray();
    const bool changed = !m_known || available != m_available;
    m_known = true;
    m_available = available;
    // Only the X tray needs looking for; the bus tells when its watcher comes.
    if (available)
        m_poll->stop();
    else if (!m_poll->isActive())
        m_poll->start();
    if (changed) {
        qCInfo(lcZelmor) << (available ? "A tray is there for the status item"
                                       : "No tray for the status item");
        Q_EMIT availabilityChanged(available);
    }
}

} // namespace platform::ui

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_StatusBarTrayWatcher.cpp"
