#pragma once

#include "platform/rx/Driver.h"
#include "platform/rx/MainThread.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SubscriberList.h"

namespace platform::rx {

// Delivers each value to the subscribers it has at that moment; a subscriber after
// the end gets only the end. A handle: copies share the subject. Belongs to the main
// thread. PublishSubject<Unit> carries empty values (onNext()).
template <typename T> class PublishSubject {
public:
    using Element = T;

    PublishSubject() : m_state(std::make_shared<State>()) {}

    void onNext(const T& value) const
    {
        detail::assertMainThread("PublishSubject");
        m_state->subscribers->next(value);
    }
    void onNext() const requires std::is_same_v<T, Unit> { onNext(Unit{}); }
    void onError(const std::exception_ptr& error) const
    {
        detail::assertMainThread("PublishSubject");
        if (m_state->ended) return;
        m_state->ended = true;
        m_state->error = error;
        m_state->subscribers->error(error);
    }
    void onCompleted() const
    {
        detail::assertMainThread("PublishSubject");
        if (m_state->ended) return;
        m_state->ended = true;
        m_state->subscribers->completed();
    }

    bool hasObservers() const { return m_state->subscribers->hasObservers(); }

    Observable<T> asObservable() const
    {
        return detail::makeObservable<T>([state = m_state](const ObserverPtr<T>& observer) {
            detail::assertMainThread("PublishSubject");
            if (state->ended) {
                if (state->error) {
                    observer->onError(state->error);
                } else {
                    observer->onCompleted();
                }
                return Disposable();
            }
            return state->subscribers->add(observer);
        });
    }

private:
    struct State {
        std::shared_ptr<detail::SubscriberList<T>> subscribers =
            std::make_shared<detail::SubscriberList<T>>();
        bool ended = false;
        std::exception_ptr error;
    };
    std::shared_ptr<State> m_state;
};

} // namespace platform::rx
