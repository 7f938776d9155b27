#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform::notifications {

// A button of a notification: what the program gets back and what the user reads.
struct Action {
    QString identifier;
    QString title;

    bool operator==(const Action&) const = default;
};

// The buttons every notification of a kind carries, by the kind's identifier.
struct Category {
    QString identifier;
    QList<Action> actions;

    bool operator==(const Category&) const = default;
};

// A user notification to deliver. The user info never leaves the process: the
// notification service only sees the texts and the buttons.
struct Notification {
    QString title;
    QString body;
    // A sound name of the freedesktop sound-naming scheme; none plays no sound of ours.
    std::optional<QString> soundName;
    QString categoryIdentifier;
    QVariantMap userInfo;

    // The desktop's sound for a new message.
    static QString defaultSoundName() { return QStringLiteral("message-new-instant"); }

    bool operator==(const Notification&) const = default;
};

// How the user answered a delivered notification.
struct Response {
    enum class Kind {
        dismissed,     // closed by the user
        defaultAction, // the notification itself was clicked
        action,        // a button, by its identifier
    };

    Kind kind = Kind::dismissed;
    QString actionIdentifier; // only for Kind::action

    static Response dismissed() { return {Kind::dismissed, {}}; }
    static Response defaultAction() { return {Kind::defaultAction, {}}; }
    static Response action(const QString& identifier) { return {Kind::action, identifier}; }

    bool operator==(const Response&) const = default;
};

// Why a notification went away, as the desktop's notification service reports it.
enum class CloseReason : quint32 {
    expired = 1,
    dismissedByUser = 2,
    closedByCall = 3,
    undefined = 4,
};

} // namespace platform::notifications
