#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QDBusMessage;

namespace platform {

// Notifications between processes of the same user, carried as a D-Bus signal on the
// session bus. Observers run on the main thread (the thread of the center). Signals
// from a connection of another user are dropped. Without a bus, posting logs and
// does nothing, and observing registers nothing.
class DistributedNotificationCenter : public QObject {
    Q_OBJECT

public:
    static constexpr const char* objectPath = "/info/vantorex/Zelmor/Notifications";
    static constexpr const char* interfaceName = "info.vantorex.Zelmor.DistributedNotification";
    static constexpr const char* signalName = "Posted";

    using Observer = std::function<void(const QString& name, const QVariantMap& userInfo)>;

    // On the session bus; made on first use (the Qt application must exist by then).
    static DistributedNotificationCenter& defaultCenter();

    // On the given bus, delivering what connections of ownUserId (by default this
    // process's user) post.
    explicit DistributedNotificationCenter(const QDBusConnection& connection,
                                           std::optional<uint> ownUserId = std::nullopt,
                                           QObject* parent = nullptr);
    ~DistributedNotificationCenter() override;

    bool isAvailable() const;

    // The user info may hold booleans, integers, doubles, strings, byte arrays, string
    // lists, and lists and string-keyed maps of these. Returns false, with a message in
    // the log, when there is no bus or a value cannot be carried; nothing is sent then.
    bool post(const QString& name, const QVariantMap& userInfo = {});

    // An empty name matches every name. When a context is given, the observer goes
    // away with it. Returns an empty token when there is no bus.
    ObserverToken addObserver(const QString& name, Observer observer, QObject* context = nullptr);
    void removeObserver(const ObserverToken& token);

private Q_SLOTS:
    void handlePosted(const QDBusMessage& message);

private:
    struct Entry {
        quint64 id = 0;
        QString name;
        Observer observer;
        bool hasContext = false;
        QPointer<QObject> context;
        QMetaObject::Connection contextConnection;
        bool removed = false;
    };

    bool isSameUser(const QString& sender);
    void removeEntry(quint64 id);

    QDBusConnection m_connection;
    uint m_ownUserId;
    bool m_listening = false;
    QHash<QString, uint> m_userOfSender; // unique bus names are never reused
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    quint64 m_nextId = 1;
};

} // namespace platform
