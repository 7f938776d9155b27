#pragma once

#include "platform/notifications/Backend.h"

#include <QDBusConnection>
#include <QString>

class QDBusServiceWatcher;

namespace platform::notifications {

// The desktop's notification service, org.freedesktop.Notifications on the
// session bus. Only signals from the current owner of that name are taken.
// Calls never block: replies arrive through the event loop of the backend's thread.
class DesktopBackend : public Backend {
    Q_OBJECT

public:
    static constexpr const char* serviceName = "org.freedesktop.Notifications";
    static constexpr const char* objectPath = "/org/freedesktop/Notifications";
    static constexpr const char* interfaceName = "org.freedesktop.Notifications";

    // applicationName is what the service shows as the sender (the program's name by default).
    explicit DesktopBackend(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                            const QString& applicationName = {}, QObject* parent = nullptr);
    ~DesktopBackend() override;

    // Granted when the service answers and can show buttons ("actions").
    void requestAuthorization(std::function<void(bool granted)> completion) override;
    void deliver(const Notification& notification, const QList<Action>& actions,
                 DeliveryCompletion completion) override;
    void close(quint32 id) override;
    void flush(int timeoutMilliseconds) override;

private Q_SLOTS:
    void handleActionInvoked(uint id, const QString& actionKey);
    void handleNotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_connection;
    QString m_applicationName;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
};

} // namespace platform::notifications
