#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::notifications {
class NotificationCenter;
}

namespace ZelmorDatabase {

struct UserNotificationSound {
    QString name;

    // The desktop's default notification sound.
    static UserNotificationSound defaultSound();
    bool operator==(const UserNotificationSound&) const = default;
};

// A notification to show the user. Made plain and then filled; what is left
// unset stays so (no sound, no category, no user info).
struct UserNotification {
    QString title;
    QString body;
    std::optional<UserNotificationSound> sound;
    QString categoryIdentifier;
    // Stays inside this program; it comes back with the user's answer.
    QVariantMap userInfo;
};

// The user's answer to a notification.
class UserNotificationActionResponse {
public:
    enum class Kind { dismissed, defaultAction, action };

    static UserNotificationActionResponse dismissed() { return {Kind::dismissed, {}}; }
    // The notification itself was clicked.
    static UserNotificationActionResponse defaultAction() { return {Kind::defaultAction, {}}; }
    static UserNotificationActionResponse action(const QString& identifier)
    {
        return {Kind::action, identifier};
    }

    Kind kind() const { return m_kind; }
    // The chosen button; empty unless kind() is action.
    const QString& actionIdentifier() const { return m_actionIdentifier; }

    // "dismissed", "defaultAction" or "action(identifier: \"<identifier>\")".
    QString description() const;

    bool operator==(const UserNotificationActionResponse&) const = default;

private:
    UserNotificationActionResponse(Kind kind, QString identifier)
        : m_kind(kind), m_actionIdentifier(std::move(identifier))
    {
    }

    Kind m_kind;
    QString m_actionIdentifier;
};

// Receives the answers to the notifications of the categories it was registered for.
class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    virtual void userNotificationCenterDidReceiveResponse(const QString& categoryIdentifier,
                                                          const UserNotificationActionResponse& response,
                                                          const QVariantMap& userInfo) = 0;
};

// A kind of notification: its buttons and who answers for it (held weakly).
struct UserNotificationCategoryMetadata {
    struct Action {
        QString identifier;
        QString title;
    };

    QList<Action> actions;
    std::weak_ptr<UserNotificationCenterDelegate> delegate;
};

// The programs' user notifications over the platform's notification center.
// Answers reach the delegate of the notification's category on the platform
// center's thread (the main thread); answers for a category without metadata,
// or whose delegate is gone, are dropped.
class UserNotificationCenter {
public:
    static UserNotificationCenter& sharedInstance();

    explicit UserNotificationCenter(platform::notifications::NotificationCenter& center);
    ~UserNotificationCenter();
    UserNotificationCenter(const UserNotificationCenter&) = delete;
    UserNotificationCenter& operator=(const UserNotificationCenter&) = delete;

    // Adds the category or replaces what was registered for it.
    void registerMetadata(const UserNotificationCategoryMetadata& metadata,
                          const QString& categoryIdentifier);

    // The callback gets whether notifications can be shown; it runs on the center's thread.
    void withNotificationPermission(std::function<void(bool granted)> callback);

    // The completion, when given, gets none on success or the reason.
    using CompletionHandler = std::function<void(const std::optional<QString>& error)>;
    void deliver(const UserNotification& notification, bool removeExisting,
                 CompletionHandler completionHandler = {});

    // Takes the category's notifications that wait for an answer off the screen,
    // and returns once the service was told: a program about to end, whose
    // answers would reach nobody. On the main thread.
    void removeDeliveredNotifications(const QString& categoryIdentifier);

private:
    void dispatch(const QString& categoryIdentifier, const UserNotificationActionResponse& response,
                  const QVariantMap& userInfo);

    platform::notifications::NotificationCenter& m_center;
    std::mutex m_mutex;
    QHash<QString, UserNotificationCategoryMetadata> m_metadata;
};

} // namespace ZelmorDatabase
