#pragma once

#include "platform/rx/Driver.h"
#include "platform/rx/MainThread.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SubscriberList.h"

namespace platform::rx {

// Holds a value and gives it to each subscriber at once, then every accepted value,
// also one equal to the last. Never ends. A handle: copies share the relay. Belongs
// to the main thread.
template <typename T> class BehaviorRelay {
public:
    using Element = T;

    explicit BehaviorRelay(T value) : m_state(std::make_shared<State>(std::move(value))) {}
    BehaviorRelay() requires std::is_default_constructible_v<T> : BehaviorRelay(T()) {}

    // Always the latest accepted value, also while earlier ones are still being delivered.
    const T& value() const { return m_state->value; }

    void accept(const T& value) const
    {
        detail::assertMainThread("BehaviorRelay");
        // Copied first: value may refer to what a subscriber changes.
        T copy = value;
        m_state->value = copy;
        m_state->subscribers->next(copy);
    }

    Observable<T> asObservable() const
    {
        return detail::makeObservable<T>([state = m_state](const ObserverPtr<T>& observer) {
            detail::assertMainThread("BehaviorRelay");
            return state->subscribers->add(observer, [&state](ObserverType<T>& o) {
                const T current = state->value;
                o.onNext(current);
            });
        });
    }

    Driver<T> asDriver() const { return Driver<T>::fromInfallible(asObservable()); }

private:
    struct State {
        explicit State(T initial) : value(std::move(initial)) {}
        T value;
        std::shared_ptr<detail::SubscriberList<T>> subscribers =
            std::make_shared<detail::SubscriberList<T>>();
    };
    std::shared_ptr<State> m_state;
};

} // namespace platform::rx
