#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace platform::rx {

class DisposeBag;

// Something that can be ended: a subscription, a scheduled action, a connection.
class Cancelable {
public:
    virtual ~Cancelable() = default;
    // Idempotent; safe from any thread and from inside the subscription's own delivery.
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
};

// A handle that ends a subscription. Copies end the same subscription. A handle made
// with weak() does not keep the subscription alive: a subscription is owned by what
// feeds it (a relay, a timer, a connection), so dropping the handle never leaks and
// never ends it by accident.
class Disposable {
public:
    // Ends nothing.
    Disposable() = default;
    explicit Disposable(std::shared_ptr<Cancelable> cancelable) : m_strong(std::move(cancelable)) {}

    static Disposable create(std::function<void()> action);
    static Disposable weak(const std::shared_ptr<Cancelable>& cancelable);
    // An already disposed handle.
    static Disposable disposed();

    void dispose() const
    {
        if (m_strong) {
            m_strong->dispose();
        } else if (const auto cancelable = m_weak.lock()) {
            cancelable->dispose();
        }
    }

    // True once disposed, and for a weak handle whose subscription has ended and gone.
    bool isDisposed() const;

    // Adds this subscription to the bag; it ends when the bag does.
    void disposed(DisposeBag& bag) const;

private:
    std::shared_ptr<Cancelable> m_strong;
    std::weak_ptr<Cancelable> m_weak;
    bool m_isWeak = false;
};

namespace detail {

// Runs its action once, on the first dispose().
class ActionDisposable final : public Cancelable {
public:
    explicit ActionDisposable(std::function<void()> action) : m_action(std::move(action)) {}
    void dispose() override;
    bool isDisposed() const override { return m_disposed.load(); }

private:
    std::atomic<bool> m_disposed = false;
    std::function<void()> m_action;
};

} // namespace detail

} // namespace platform::rx
