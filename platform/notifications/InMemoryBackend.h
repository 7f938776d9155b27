#pragma once

#include "platform/notifications/Backend.h"

#include <QList>

namespace platform::notifications {

// Notifications that tests look at and answer: every delivery is recorded and
// answers are injected by id. Everything completes at once, on the caller's thread.
class InMemoryBackend : public Backend {
    Q_OBJECT

public:
    struct Delivery {
        quint32 id = 0;
        Notification notification;
        QList<Action> actions;
    };

    using Backend::Backend;

    void requestAuthorization(std::function<void(bool granted)> completion) override;
    void deliver(const Notification& notification, const QList<Action>& actions,
                 DeliveryCompletion completion) override;
    void close(quint32 id) override;

    void setAuthorizationGranted(bool granted) { m_granted = granted; }
    int authorizationRequests() const { return m_authorizationRequests; }
    // Deliveries fail with this reason while it is set.
    void setDeliveryError(const QString& error) { m_deliveryError = error; }

    const QList<Delivery>& deliveries() const { return m_deliveries; }
    const QList<quint32>& closedIds() const { return m_closedIds; }

    // The user's answers, as the notification service reports them.
    void invokeAction(quint32 id, const QString& actionKey) { Q_EMIT actionInvoked(id, actionKey); }
    void invokeDefaultAction(quint32 id) { Q_EMIT actionInvoked(id, defaultActionKey()); }
    void closeWithReason(quint32 id, CloseReason reason) { Q_EMIT closed(id, quint32(reason)); }

private:
    bool m_granted = true;
    int m_authorizationRequests = 0;
    QString m_deliveryError;
    QList<Delivery> m_deliveries;
    QList<quint32> m_closedIds;
    quint32 m_nextId = 1;
};

} // namespace platform::notifications
