#pragma once

#include "platform/foundation/DispatchQueue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const void* object = nullptr; // the sender, compared by address only
    QVariantMap userInfo;
};

// What addObserver() returns; give it back to removeObserver(). Copyable; an empty
// token removes nothing.
class ObserverToken {
public:
    ObserverToken() = default;
    bool isValid() const { return m_id != 0; }
    friend bool operator==(const ObserverToken&, const ObserverToken&) = default;

private:
    friend class NotificationCenter;
    friend class DistributedNotificationCenter;
    ObserverToken(const void* center, quint64 id) : m_center(center), m_id(id) {}
    const void* m_center = nullptr;
    quint64 m_id = 0;
};

// Notifications inside one process. Observers are called synchronously on the
// posting thread, or, when registered with a queue, on that queue: at once when the
// poster already runs on it, otherwise asynchronously (the poster does not wait).
// Observers may be added and removed from any thread, also from inside a delivery:
// one removed during a post is not called any more, one added is called from the
// next post on.
class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;
    ~NotificationCenter();

    // An empty name matches every name; a null object matches every sender. When a
    // context is given, the observer goes away with it, and is not called once it is gone.
    ObserverToken addObserver(const QString& name, const void* object, std::optional<DispatchQueue> queue,
                              Observer observer, QObject* context = nullptr);
    void removeObserver(const ObserverToken& token);

    void post(const Notification& notification);
    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});

private:
    struct Entry {
        quint64 id = 0;
        QString name;
        const void* object = nullptr;
        std::optional<DispatchQueue> queue;
        Observer observer;
        bool hasContext = false;
        QPointer<QObject> context;
        QMetaObject::Connection contextConnection;
        std::atomic<bool> removed = false;
    };

    bool removeEntry(quint64 id);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    quint64 m_nextId = 1;
};

} // namespace platform
