#include "platform/notifications/InMemoryBackend.h"

namespace platform::notifications {

void InMemoryBackend::requestAuthorization(std::function<void(bool granted)> completion)
{
    ++m_authorizationRequests;
    completion(m_granted);
}

void InMemoryBackend::deliver(const Notification& notification, const QList<Action>& actions,
                              DeliveryCompletion completion)
{
    if (!m_deliveryError.isEmpty()) {
        if (completion) completion(std::nullopt, m_deliveryError);
        return;
    }
    const quint32 id = m_nextId++;
    m_deliveries.append({id, notification, actions});
    if (completion) completion(id, QString());
}

void InMemoryBackend::close(quint32 id)
{
    m_closedIds.append(id);
    Q_EMIT closed(id, quint32(CloseReason::closedByCall));
}

} // namespace platform::notifications
