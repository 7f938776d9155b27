#pragma once

#include "platform/rx/Driver.h"
#include "platform/rx/MainThread.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SubscriberList.h"

#include <deque>

namespace platform::rx {

// Like a publish subject, but each new subscriber first gets up to bufferSize latest
// values (and the end, once there is one). A handle: copies share the subject.
// Belongs to the main thread.
template <typename T> class ReplaySubject {
public:
    using Element = T;

    explicit ReplaySubject(std::size_t bufferSize) : m_state(std::make_shared<State>(bufferSize)) {}

    void onNext(const T& value) const
    {
        detail::assertMainThread("ReplaySubject");
        if (m_state->ended) return;
        if (m_state->bufferSize > 0) {
            m_state->buffer.push_back(value);
            if (m_state->buffer.size() > m_state->bufferSize) m_state->buffer.pop_front();
        }
        m_state->subscribers->next(value);
    }
    void onError(const std::exception_ptr& error) const
    {
        detail::assertMainThread("ReplaySubject");
        if (m_state->ended) return;
        m_state->ended = true;
        m_state->error = error;
        m_state->subscribers->error(error);
    }
    void onCompleted() const
    {
        detail::assertMainThread("ReplaySubject");
        if (m_state->ended) return;
        m_state->ended = true;
        m_state->subscribers->completed();
    }

    Observable<T> asObservable() const
    {
        return detail::makeObservable<T>([state = m_state](const ObserverPtr<T>& observer) {
            detail::assertMainThread("ReplaySubject");
            const std::deque<T> replayed = state->buffer;
            if (state->ended) {
                for (const T& value : replayed)
                    observer->onNext(value);
                if (state->error) {
                    observer->onError(state->error);
                } else {
                    observer->onCompleted();
                }
                return Disposable();
            }
            return state->subscribers->add(observer, [&replayed](ObserverType<T>& o) {
                for (const T& value : replayed)
                    o.onNext(value);
            });
        });
    }

private:
    struct State {
        explicit State(std::size_t size) : bufferSize(size) {}
        std::size_t bufferSize;
        std::deque<T> buffer;
        bool ended = false;
        std::exception_ptr error;
        std::shared_ptr<detail::SubscriberList<T>> subscribers =
            std::make_shared<detail::SubscriberList<T>>();
    };
    std::shared_ptr<State> m_state;
};

} // namespace platform::rx
