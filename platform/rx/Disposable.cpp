#include "platform/rx/Disposable.h"

#include "platform/rx/DisposeBag.h"

namespace platform::rx {

Disposable Disposable::create(std::function<void()> action)
{
    return Disposable(std::make_shared<detail::ActionDisposable>(std::move(action)));
}

Disposable Disposable::weak(const std::shared_ptr<Cancelable>& cancelable)
{
    Disposable result;
    result.m_weak = cancelable;
    result.m_isWeak = true;
    return result;
}

Disposable Disposable::disposed()
{
    Disposable result = create({});
    result.dispose();
    return result;
}

bool Disposable::isDisposed() const
{
    if (m_strong) return m_strong->isDisposed();
    if (!m_isWeak) return false;
    const auto cancelable = m_weak.lock();
    return !cancelable || cancelable->isDisposed();
}

void Disposable::disposed(DisposeBag& bag) const
{
    bag.insert(*this);
}

namespace detail {

void ActionDisposable::dispose()
{
    if (m_disposed.exchange(true)) return;
    // Released right after running, so what the action captured does not outlive it.
    std::function<void()> action = std::move(m_action);
    m_action = nullptr;
    if (action) action();
}

} // namespace detail

} // namespace platform::rx
