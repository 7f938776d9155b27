#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::~NotificationCenter()
{
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_entries) {
        entry->removed = true;
        QObject::disconnect(entry->contextConnection);
    }
    m_entries.clear();
}

ObserverToken NotificationCenter::addObserver(const QString& name, const void* object,
                                              std::optional<DispatchQueue> queue, Observer observer,
                                              QObject* context)
{
    if (!observer) return {};
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->object = object;
    entry->queue = std::move(queue);
    entry->observer = std::move(observer);
    entry->hasContext = context != nullptr;
    entry->context = context;

    std::lock_guard lock(m_mutex);
    entry->id = m_nextId++;
    if (context) {
        // Direct, so the observer is gone before the rest of the context is torn down.
        entry->contextConnection =
            QObject::connect(context, &QObject::destroyed, [this, id = entry->id] { removeEntry(id); });
    }
    m_entries.push_back(entry);
    return ObserverToken(this, entry->id);
}

void NotificationCenter::removeObserver(const ObserverToken& token)
{
    if (!token.isValid() || token.m_center != this) return;
    removeEntry(token.m_id);
}

bool NotificationCenter::removeEntry(quint64 id)
{
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
        if (it == m_entries.end()) return false;
        entry = *it;
        m_entries.erase(it);
        entry->removed = true;
    }
    QObject::disconnect(entry->contextConnection);
    return true;
}

void NotificationCenter::post(const Notification& notification)
{
    // Deliver to a snapshot, so observers can change the table while they run.
    std::vector<std::shared_ptr<Entry>> matching;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries) {
            if (!entry->name.isEmpty() && entry->name != notification.name) continue;
            if (entry->object && entry->object != notification.object) continue;
            matching.push_back(entry);
        }
    }
    for (const auto& entry : matching) {
        auto deliver = [entry, notification] {
            if (entry->removed) return;
            if (entry->hasContext && !entry->context) return;
            entry->observer(notification);
        };
        if (entry->queue && !entry->queue->isCurrent()) {
            entry->queue->async(std::move(deliver));
        } else {
            deliver();
        }
    }
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    post(Notification{name, object, userInfo});
}

} // namespace platform
