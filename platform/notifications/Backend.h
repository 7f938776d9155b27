#pragma once

#include "platform/notifications/Notification.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform::notifications {

// Where notifications are shown. A backend knows notifications only by the id it
// gave them; it reports the user's answers by that id through its signals.
// Callbacks and signals come on the backend's thread.
class Backend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Backend() override;

    // The action key of a click on the notification itself.
    static QString defaultActionKey() { return QStringLiteral("default"); }

    // Whether notifications with buttons can be shown at all.
    virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;

    // Shows the notification with these buttons (a click on the notification
    // itself is always offered). The completion gets the notification's id, or
    // none with the reason.
    using DeliveryCompletion = std::function<void(std::optional<quint32> id, const QString& error)>;
    virtual void deliver(const Notification& notification, const QList<Action>& actions,
                         DeliveryCompletion completion) = 0;

    // Takes a delivered notification off the screen.
    virtual void close(quint32 id) = 0;
    // Returns once what was asked of the service so far has reached it (or the
    // timeout passed): for a program about to end.
    virtual void flush(int timeoutMilliseconds) { (void)timeoutMilliseconds; }

Q_SIGNALS:
    void actionInvoked(quint32 id, const QString& actionKey);
    void closed(quint32 id, quint32 reason);
    // The service was replaced (it restarted): what it showed is gone and its
    // ids now name other notifications.
    void serviceRestarted();
};

} // namespace platform::notifications
