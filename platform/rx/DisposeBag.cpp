#include "platform/rx/DisposeBag.h"

namespace platform::rx {

DisposeBag::~DisposeBag()
{
    dispose();
}

DisposeBag::DisposeBag(DisposeBag&& other) noexcept
{
    std::lock_guard lock(other.m_mutex);
    m_disposables = std::move(other.m_disposables);
    other.m_disposables.clear();
}

DisposeBag& DisposeBag::operator=(DisposeBag&& other) noexcept
{
    if (this == &other) return *this;
    std::vector<Disposable> incoming;
    {
        std::lock_guard lock(other.m_mutex);
        incoming.swap(other.m_disposables);
    }
    std::vector<Disposable> old;
    {
        std::lock_guard lock(m_mutex);
        old.swap(m_disposables);
        m_disposables = std::move(incoming);
    }
    for (const Disposable& disposable : old)
        disposable.dispose();
    return *this;
}

void DisposeBag::insert(const Disposable& disposable)
{
    // Pruning ended subscriptions keeps a long-lived bag from growing without bound.
    std::lock_guard lock(m_mutex);
    if (m_disposables.size() >= 64 && m_disposables.size() % 64 == 0) {
        std::erase_if(m_disposables, [](const Disposable& d) { return d.isDisposed(); });
    }
    m_disposables.push_back(disposable);
}

void DisposeBag::dispose()
{
    std::vector<Disposable> disposables;
    {
        std::lock_guard lock(m_mutex);
        disposables.swap(m_disposables);
    }
    // Outside the lock: a subscription's end may add to or empty this bag.
    for (const Disposable& disposable : disposables)
        disposable.dispose();
}

bool DisposeBag::isEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_disposables.empty();
}

} // namespace platform::rx
