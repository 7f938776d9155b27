#include "platform/notifications/NotificationCenter.h"

#include "platform/notifications/DesktopBackend.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <mutex>

namespace platform::notifications {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter* center = [] {
        auto backend = std::make_shared<DesktopBackend>();
        auto* made = new NotificationCenter(nullptr);
        if (auto* application = QCoreApplication::instance();
            application && application->thread() != QThread::currentThread()) {
            backend->moveToThread(application->thread());
            made->moveToThread(application->thread());
        }
        made->setBackend(std::move(backend));
        return made;
    }();
    return *center;
}

NotificationCenter::NotificationCenter(std::shared_ptr<Backend> backend, QObject* parent) : QObject(parent)
{
    if (backend) setBackend(std::move(backend));
}

NotificationCenter::~NotificationCenter()
{
    if (m_backend) m_backend->disconnect(this);
}

std::shared_ptr<Backend> NotificationCenter::backend() const
{
    std::lock_guard lock(m_mutex);
    return m_backend;
}

void NotificationCenter::setBackend(std::shared_ptr<Backend> backend)
{
    std::shared_ptr<Backend> previous;
    {
        std::lock_guard lock(m_mutex);
        previous = std::exchange(m_backend, backend);
        ++m_backendGeneration;
        m_delivered.clear();
    }
    if (previous) previous->disconnect(this);
    if (!backend) return;
    connect(backend.get(), &Backend::actionInvoked, this, &NotificationCenter::handleActionInvoked);
    connect(backend.get(), &Backend::closed, this, &NotificationCenter::handleClosed);
    connect(backend.get(), &Backend::serviceRestarted, this, &NotificationCenter::redeliverPending);
}

void NotificationCenter::setCategory(const Category& category)
{
    std::lock_guard lock(m_mutex);
    m_categories.insert(category.identifier, category);
}

std::optional<Category> NotificationCenter::category(const QString& identifier) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_categories.constFind(identifier);
    if (found == m_categories.constEnd()) return std::nullopt;
    return *found;
}

void NotificationCenter::setResponseHandler(ResponseHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_responseHandler = std::move(handler);
}

int NotificationCenter::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_delivered.size());
}

void NotificationCenter::runOnCenterThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void NotificationCenter::requestAuthorization(std::function<void(bool granted)> completion)
{
    runOnCenterThread([this, completion = std::move(completion)]() mutable {
        auto current = backend();
        if (!current) {
            completion(false);
            return;
        }
        current->requestAuthorization(std::move(completion));
    });
}

void NotificationCenter::deliver(const Notification& notification, bool removeExisting,
                                 DeliveryCompletion completion)
{
    runOnCenterThread([this, notification, removeExisting, completion = std::move(completion)]() mutable {
        std::shared_ptr<Backend> current;
        quint64 generation = 0;
        QList<Action> actions;
        QList<quint32> replaced;
        {
            std::lock_guard lock(m_mutex);
            current = m_backend;
            generation = m_backendGeneration;
            if (const auto found = m_categories.constFind(notification.categoryIdentifier);
                found != m_categories.constEnd())
                actions = found->actions;
            if (removeExisting) {
                for (auto it = m_delivered.begin(); it != m_delivered.end();) {
                    if (it->categoryIdentifier == notification.categoryIdentifier) {
                        replaced.append(it.key());
                        it = m_delivered.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
        if (!current) {
            if (completion) completion(QStringLiteral("no notification service"));
            return;
        }
        for (quint32 id : replaced)
            current->close(id);
        deliverToBackend(current, generation, notification, actions, std::move(completion));
    });
}

void NotificationCenter::deliverToBackend(const std::shared_ptr<Backend>& backend, quint64 generation,
                                          const Notification& notification, const QList<Action>& actions,
                                          DeliveryCompletion completion)
{
    backend->deliver(notification, actions,
                     [self = QPointer<NotificationCenter>(this), generation, notification,
                      completion = std::move(completion)](std::optional<quint32> id, const QString& error) {
                         if (!id) {
                             if (completion)
                                 completion(error.isEmpty() ? QStringLiteral("not delivered") : error);
                             return;
                         }
                         if (self) {
                             std::lock_guard lock(self->m_mutex);
                             if (generation == self->m_backendGeneration)
                                 self->m_delivered.insert(*id, {notification, notification.categoryIdentifier,
                                                                notification.userInfo});
                         }
                         if (completion) completion(std::nullopt);
                     });
}

void NotificationCenter::redeliverPending()
{
    std::shared_ptr<Backend> current;
    quint64 generation = 0;
    QList<Delivered> pending;
    QHash<QString, Category> categories;
    {
        std::lock_guard lock(m_mutex);
        current = m_backend;
        generation = m_backendGeneration;
        pending = m_delivered.values();
        // The old ids mean nothing now; an answer to one of them would be another
        // notification's.
        m_delivered.clear();
        categories = m_categories;
    }
    if (!current) return;
    for (const Delivered& delivered : pending)
        deliverToBackend(current, generation, delivered.notification,
                         categories.value(delivered.categoryIdentifier).actions, {});
}

void NotificationCenter::removeAllDelivered(const QString& categoryIdentifier, int timeoutMilliseconds)
{
    std::shared_ptr<Backend> current;
    QList<quint32> removed;
    {
        std::lock_guard lock(m_mutex);
        current = m_backend;
        for (auto it = m_delivered.begin(); it != m_delivered.end();) {
            if (categoryIdentifier.isEmpty() || it->categoryIdentifier == categoryIdentifier) {
                removed.append(it.key());
                it = m_delivered.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (!current || removed.isEmpty()) return;
    for (quint32 id : removed)
        current->close(id);
    current->flush(timeoutMilliseconds);
}

void NotificationCenter::handleActionInvoked(quint32 id, const QString& actionKey)
{
    Delivered delivered;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_delivered.find(id);
        if (found == m_delivered.end()) return;
        delivered = *found;
        m_delivered.erase(found);
    }
    answer(delivered, actionKey == Backend::defaultActionKey() ? Response::defaultAction()
                                                               : Response::action(actionKey));
}

void NotificationCenter::handleClosed(quint32 id, quint32 reason)
{
    Delivered delivered;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_delivered.find(id);
        if (found == m_delivered.end()) return;
        delivered = *found;
        m_delivered.erase(found);
    }
    // Only the user's own closing is an answer; a notification that expired or
    // was taken away is simply gone.
    if (reason == quint32(CloseReason::dismissedByUser)) answer(delivered, Response::dismissed());
}

void NotificationCenter::answer(const Delivered& delivered, const Response& response)
{
    ResponseHandler handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_responseHandler;
    }
    if (handler) handler(delivered.categoryIdentifier, response, delivered.userInfo);
}

} // namespace platform::notifications
