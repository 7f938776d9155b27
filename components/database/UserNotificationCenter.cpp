#include "components/database/UserNotificationCenter.h"

#include "platform/notifications/NotificationCenter.h"

namespace ZelmorDatabase {

namespace notifications = platform::notifications;

UserNotificationSound UserNotificationSound::defaultSound()
{
    return {notifications::Notification::defaultSoundName()};
}

QString UserNotificationActionResponse::description() const
{
    switch (m_kind) {
    case Kind::dismissed:
        return QStringLiteral("dismissed");
    case Kind::defaultAction:
        return QStringLiteral("defaultAction");
    case Kind::action:
        return QStringLiteral("action(identifier: \"%1\")").arg(m_actionIdentifier);
    }
    return {};
}

UserNotificationCenter& UserNotificationCenter::sharedInstance()
{
    static UserNotificationCenter* center =
        new UserNotificationCenter(notifications::NotificationCenter::shared());
    return *center;
}

UserNotificationCenter::UserNotificationCenter(notifications::NotificationCenter& center) : m_center(center)
{
    m_center.setResponseHandler([this](const QString& categoryIdentifier,
                                       const notifications::Response& response, const QVariantMap& userInfo) {
        switch (response.kind) {
        case notifications::Response::Kind::dismissed:
            dispatch(categoryIdentifier, UserNotificationActionResponse::dismissed(), userInfo);
            break;
        case notifications::Response::Kind::defaultAction:
            dispatch(categoryIdentifier, UserNotificationActionResponse::defaultAction(), userInfo);
            break;
        case notifications::Response::Kind::action:
            dispatch(categoryIdentifier, UserNotificationActionResponse::action(response.actionIdentifier),
                     userInfo);
            break;
        }
    });
}

UserNotificationCenter::~UserNotificationCenter()
{
    m_center.setResponseHandler({});
}

void UserNotificationCenter::registerMetadata(const UserNotificationCategoryMetadata& metadata,
                                              const QString& categoryIdentifier)
{
    {
        std::lock_guard lock(m_mutex);
        m_metadata.insert(categoryIdentifier, metadata);
    }
    notifications::Category category{categoryIdentifier, {}};
    for (const auto& action : metadata.actions)
        category.actions.append({action.identifier, action.title});
    m_center.setCategory(category);
}

void UserNotificationCenter::withNotificationPermission(std::function<void(bool granted)> callback)
{
    m_center.requestAuthorization(std::move(callback));
}

void UserNotificationCenter::deliver(const UserNotification& notification, bool removeExisting,
                                     CompletionHandler completionHandler)
{
    notifications::Notification platformNotification;
    platformNotification.title = notification.title;
    platformNotification.body = notification.body;
    if (notification.sound) platformNotification.soundName = notification.sound->name;
    platformNotification.categoryIdentifier = notification.categoryIdentifier;
    platformNotification.userInfo = notification.userInfo;
    m_center.deliver(platformNotification, removeExisting, std::move(completionHandler));
}

void UserNotificationCenter::removeDeliveredNotifications(const QString& categoryIdentifier)
{
    if (categoryIdentifier.isEmpty()) return;
    m_center.removeAllDelivered(categoryIdentifier);
}

void UserNotificationCenter::dispatch(const QString& categoryIdentifier,
                                      const UserNotificationActionResponse& response,
                                      const QVariantMap& userInfo)
{
    std::shared_ptr<UserNotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_metadata.constFind(categoryIdentifier);
        if (found == m_metadata.constEnd()) return;
        delegate = found->delegate.lock();
    }
    if (delegate) delegate->userNotificationCenterDidReceiveResponse(categoryIdentifier, response, userInfo);
}

} // namespace ZelmorDatabase
