#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SubscriberList.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace platform::rx {

namespace detail {

// One subscription above (the connection) for every subscriber, made by the first
// subscriber and ended with the last.
template <typename T> class ShareState final : public std::enable_shared_from_this<ShareState<T>> {
public:
    ShareState(std::size_t replay, SubjectLifetimeScope scope)
        : m_replay(replay), m_scope(scope), m_subscribers(std::make_shared<SubscriberList<T>>())
    {
    }

    // The source is handed in rather than kept: the connection (held by the source's
    // own subscribers) holds this state, so keeping the source here would let a
    // relay and its shared stream keep each other alive.
    Disposable subscribe(const ObserverPtr<T>& observer, const Observable<T>& source)
    {
        std::unique_lock lock(m_mutex);
        const std::deque<T> replayed = m_buffer;
        if (m_terminated) {
            const std::exception_ptr error = m_error;
            lock.unlock();
            for (const T& value : replayed)
                observer->onNext(value);
            if (error) {
                observer->onError(error);
            } else {
                observer->onCompleted();
            }
            return Disposable();
        }
        const bool connect = !m_connected;
        if (connect) {
            m_connected = true;
            ++m_connection;
        }
        const std::uint64_t connection = m_connection;
        ++m_count;
        const std::shared_ptr<SubscriberList<T>> subscribers = m_subscribers;
        lock.unlock();

        // The kept values first, then what arrives from now on.
        const Disposable subscription = subscribers->add(observer, [&replayed](ObserverType<T>& o) {
            for (const T& value : replayed)
                o.onNext(value);
        });
        if (connect) {
            const Disposable upstream =
                source.subscribe(std::make_shared<Connection>(this->shared_from_this(), connection));
            std::lock_guard relock(m_mutex);
            if (m_connection == connection && m_connected) {
                m_upstream = upstream;
            } else {
                upstream.dispose();
            }
        }
        return Disposable::create([weak = this->weak_from_this(), subscription, connection] {
            subscription.dispose();
            if (const auto self = weak.lock()) self->release(connection);
        });
    }

private:
    class Connection final : public ObserverType<T> {
    public:
        Connection(std::shared_ptr<ShareState> state, std::uint64_t connection)
            : m_state(std::move(state)), m_connection(connection)
        {
        }
        void onNext(const T& value) override { m_state->next(value, m_connection); }
        void onError(const std::exception_ptr& error) override { m_state->stop(error, m_connection); }
        void onCompleted() override { m_state->stop({}, m_connection); }

    private:
        std::shared_ptr<ShareState> m_state;
        std::uint64_t m_connection;
    };

    void next(const T& value, std::uint64_t connection)
    {
        std::shared_ptr<SubscriberList<T>> subscribers;
        {
            std::lock_guard lock(m_mutex);
            if (connection != m_connection || !m_connected) return;
            if (m_replay > 0) {
                m_buffer.push_back(value);
                if (m_buffer.size() > m_replay) m_buffer.pop_front();
            }
            subscribers = m_subscribers;
        }
        subscribers->next(value);
    }

    void stop(const std::exception_ptr& error, std::uint64_t connection)
    {
        std::shared_ptr<SubscriberList<T>> subscribers;
        {
            std::lock_guard lock(m_mutex);
            if (connection != m_connection || !m_connected) return;
            subscribers = m_subscribers;
            if (m_scope == SubjectLifetimeScope::forever) {
                m_terminated = true;
                m_error = error;
            } else {
                // The next subscriber starts afresh.
                resetLocked();
            }
        }
        if (error) {
            subscribers->error(error);
        } else {
            subscribers->completed();
        }
    }

    void release(std::uint64_t connection)
    {
        Disposable upstream;
        {
            std::lock_guard lock(m_mutex);
            if (connection != m_connection || !m_connected || --m_count > 0) return;
            upstream = m_upstream;
            if (m_scope == SubjectLifetimeScope::whileConnected) {
                resetLocked();
            } else {
                // The buffer stays; the next subscriber connects again.
                m_connected = false;
                m_upstream = Disposable();
                m_count = 0;
            }
        }
        upstream.dispose();
    }

    void resetLocked()
    {
        m_connected = false;
        m_upstream = Disposable();
        m_count = 0;
        m_buffer.clear();
        m_subscribers = std::make_shared<SubscriberList<T>>();
    }

    const std::size_t m_replay;
    const SubjectLifetimeScope m_scope;
    std::mutex m_mutex;
    std::shared_ptr<SubscriberList<T>> m_subscribers;
    std::deque<T> m_buffer;
    Disposable m_upstream;
    std::uint64_t m_connection = 0;
    std::size_t m_count = 0;
    bool m_connected = false;
    bool m_terminated = false;
    std::exception_ptr m_error;
};

} // namespace detail

template <typename T> Observable<T> Observable<T>::share(std::size_t replay, SubjectLifetimeScope scope) const
{
    auto state = std::make_shared<detail::ShareState<T>>(replay, scope);
    return detail::makeObservable<T>([state, source = *this](const ObserverPtr<T>& observer) {
        return state->subscribe(observer, source);
    });
}

} // namespace platform::rx
