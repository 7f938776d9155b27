#include "platform/notifications/DesktopBackend.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>

namespace platform::notifications {

namespace {

// Lets the service show the notification as long as it likes.
constexpr int kServerDefaultTimeout = -1;

QDBusMessage methodCall(const char* method)
{
    return QDBusMessage::createMethodCall(
        QString::fromLatin1(DesktopBackend::serviceName), QString::fromLatin1(DesktopBackend::objectPath),
        QString::fromLatin1(DesktopBackend::interfaceName), QString::fromLatin1(method));
}

} // namespace

DesktopBackend::DesktopBackend(const QDBusConnection& connection, const QString& applicationName,
                               QObject* parent)
    : Backend(parent), m_connection(connection),
      m_applicationName(applicationName.isEmpty() ? QCoreApplication::applicationName() : applicationName)
{
    if (!m_connection.isConnected()) {
        qCWarning(lcZelmor) << "Desktop notifications: no session bus";
        return;
    }
    // Naming the service makes Qt deliver only what its current owner emits, so
    // another client of the bus cannot answer our notifications.
    const QString service = QString::fromLatin1(serviceName);
    const QString path = QString::fromLatin1(objectPath);
    const QString interface = QString::fromLatin1(interfaceName);
    m_connection.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                         SLOT(handleActionInvoked(uint, QString)));
    m_connection.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                         SLOT(handleNotificationClosed(uint, uint)));
    // A new owner of the name starts counting its ids afresh.
    m_serviceWatcher =
        new QDBusServiceWatcher(service, m_connection, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) return;
                qCInfo(lcZelmor) << "The desktop's notification service restarted";
                Q_EMIT serviceRestarted();
            });
}

DesktopBackend::~DesktopBackend()
{
    if (!m_connection.isConnected()) return;
    const QString service = QString::fromLatin1(serviceName);
    const QString path = QString::fromLatin1(objectPath);
    const QString interface = QString::fromLatin1(interfaceName);
    m_connection.disconnect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                            SLOT(handleActionInvoked(uint, QString)));
    m_connection.disconnect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                            SLOT(handleNotificationClosed(uint, uint)));
}

void DesktopBackend::requestAuthorization(std::function<void(bool granted)> completion)
{
    if (!m_connection.isConnected()) {
        completion(false);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(methodCall("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [completion = std::move(completion)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError()) {
                    qCInfo(lcZelmor) << "Desktop notifications unavailable:" << reply.error().message();
                    completion(false);
                    return;
                }
                completion(reply.value().contains(QStringLiteral("actions")));
            });
}

void DesktopBackend::deliver(const Notification& notification, const QList<Action>& actions,
                             DeliveryCompletion completion)
{
    if (!m_connection.isConnected()) {
        if (completion) completion(std::nullopt, QStringLiteral("no session bus"));
        return;
    }
    QStringList actionList{defaultActionKey(), QString()};
    for (const Action& action : actions)
        actionList << action.identifier << action.title;
    QVariantMap hints;
    if (notification.soundName) hints.insert(QStringLiteral("sound-name"), *notification.soundName);

    QDBusMessage call = methodCall("Notify");
    call << m_applicationName << uint(0) << QString() << notification.title << notification.body << actionList
         << hints << kServerDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [completion = std::move(completion)](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                const QDBusPendingReply<uint> reply = *pending;
                if (reply.isError()) {
                    qCWarning(lcZelmor) << "Delivering a notification failed:" << reply.error().message();
                    if (completion) completion(std::nullopt, reply.error().message());
                    return;
                }
                if (completion) completion(quint32(reply.value()), QString());
            });
}

void DesktopBackend::close(quint32 id)
{
    if (!m_connection.isConnected()) return;
    QDBusMessage call = methodCall("CloseNotification");
    call << uint(id);
    m_connection.asyncCall(call);
}

void DesktopBackend::flush(int timeoutMilliseconds)
{
    if (!m_connection.isConnected()) return;
    // Messages leave in order: once this answer is back, the earlier calls went out.
    m_connection.call(
        QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
        QDBus::Block, timeoutMilliseconds);
}

void DesktopBackend::handleActionInvoked(uint id, const QString& actionKey)
{
    Q_EMIT actionInvoked(quint32(id), actionKey);
}

void DesktopBackend::handleNotificationClosed(uint id, uint reason)
{
    Q_EMIT closed(quint32(id), quint32(reason));
}

} // namespace platform::notifications
