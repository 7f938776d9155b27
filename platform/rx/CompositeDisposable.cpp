#include "platform/rx/CompositeDisposable.h"

#include <algorithm>

namespace platform::rx {

CompositeDisposable::Key CompositeDisposable::add(const Disposable& disposable)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_disposed) {
            const Key key = m_nextKey++;
            m_disposables.emplace_back(key, disposable);
            return key;
        }
    }
    disposable.dispose();
    return 0;
}

void CompositeDisposable::remove(Key key)
{
    Disposable removed;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_disposables.begin(), m_disposables.end(),
                                     [key](const auto& entry) { return entry.first == key; });
        if (it == m_disposables.end()) return;
        removed = it->second;
        m_disposables.erase(it);
    }
    removed.dispose();
}

void CompositeDisposable::dispose()
{
    std::vector<std::pair<Key, Disposable>> disposables;
    {
        std::lock_guard lock(m_mutex);
        if (m_disposed) return;
        m_disposed = true;
        disposables.swap(m_disposables);
    }
    for (const auto& entry : disposables)
        entry.second.dispose();
}

bool CompositeDisposable::isDisposed() const
{
    std::lock_guard lock(m_mutex);
    return m_disposed;
}

} // namespace platform::rx
