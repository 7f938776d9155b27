#pragma once

#include "platform/notifications/Backend.h"
#include "platform/notifications/Notification.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::notifications {

// Delivers user notifications through a backend and hands the user's answers on
// with what was delivered. The user info of a notification stays here, keyed by
// the id the backend gave it; an answer for an id this center did not deliver
// (another program's, or one from before a restart) is ignored, and each
// notification is answered at most once.
//
// Callable from any thread; the work, the completions and the response handler
// run on the center's thread (the main thread for the shared center). The
// backend lives on that thread too.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    // Over the desktop's notification service; made on first use (the Qt
    // application must exist by then) and kept for the process.
    static NotificationCenter& shared();

    explicit NotificationCenter(std::shared_ptr<Backend> backend, QObject* parent = nullptr);
    ~NotificationCenter() override;

    std::shared_ptr<Backend> backend() const;
    // Notifications delivered through the previous backend are forgotten.
    void setBackend(std::shared_ptr<Backend> backend);

    // Adds the category or replaces the one with the same identifier.
    void setCategory(const Category& category);
    std::optional<Category> category(const QString& identifier) const;

    void requestAuthorization(std::function<void(bool granted)> completion);

    // With removeExisting, the notifications of the same category that are still
    // waiting for an answer are taken away first. The completion gets none on
    // success, else the reason.
    using DeliveryCompletion = std::function<void(const std::optional<QString>& error)>;
    void deliver(const Notification& notification, bool removeExisting, DeliveryCompletion completion = {});

    using ResponseHandler = std::function<void(const QString& categoryIdentifier, const Response& response,
                                               const QVariantMap& userInfo)>;
    void setResponseHandler(ResponseHandler handler);

    // Delivered notifications still waiting for an answer.
    int pendingCount() const;

    // Takes the notifications of the category (all, when empty) that still wait
    // for an answer off the screen, and waits up to the timeout for the service
    // to have been told: for a program about to end, whose answers would go
    // nowhere. On the center's thread.
    void removeAllDelivered(const QString& categoryIdentifier = {}, int timeoutMilliseconds = 1000);

private:
    struct Delivered {
        Notification notification;
        QString categoryIdentifier;
        QVariantMap userInfo;
    };

    void deliverToBackend(const std::shared_ptr<Backend>& backend, quint64 generation,
                          const Notification& notification, const QList<Action>& actions,
                          DeliveryCompletion completion);
    // The service restarted: the waiting notifications are shown again by the
    // new one, under the ids it gives them.
    void redeliverPending();
    void runOnCenterThread(std::function<void()> work);
    void handleActionInvoked(quint32 id, const QString& actionKey);
    void handleClosed(quint32 id, quint32 reason);
    void answer(const Delivered& delivered, const Response& response);

    mutable std::mutex m_mutex;
    std::shared_ptr<Backend> m_backend;
    quint64 m_backendGeneration = 0;
    QHash<QString, Category> m_categories;
    QHash<quint32, Delivered> m_delivered;
    ResponseHandler m_responseHandler;
};

} // namespace platform::notifications
