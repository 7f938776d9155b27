#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

#include <deque>
#include <mutex>
#include <optional>

namespace platform::rx {

namespace detail {

template <typename T>
class ObserveOnSink final : public Sink<T, T>, public std::enable_shared_from_this<ObserveOnSink<T>> {
public:
    ObserveOnSink(ObserverPtr<T> down, SchedulerPtr scheduler)
        : Sink<T, T>(std::move(down)), m_scheduler(std::move(scheduler))
    {
    }

    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        if (deliversAtOnce()) {
            this->forwardNext(value);
            finishAtOnce();
            return;
        }
        enqueue(Event{value, {}, false});
    }
    void onError(const std::exception_ptr& error) override
    {
        if (this->isStopped()) return;
        if (deliversAtOnce()) {
            this->forwardError(error);
            finishAtOnce();
            return;
        }
        enqueue(Event{std::nullopt, error, false});
    }
    void onCompleted() override
    {
        if (this->isStopped()) return;
        if (deliversAtOnce()) {
            this->forwardCompleted();
            finishAtOnce();
            return;
        }
        enqueue(Event{std::nullopt, {}, true});
    }

private:
    struct Event {
        std::optional<T> value;
        std::exception_ptr error;
        bool completed = false;
    };

    // Nothing queued and nothing being delivered, and already where the scheduler runs.
    bool deliversAtOnce()
    {
        if (!m_scheduler->isCurrent()) return false;
        std::lock_guard lock(m_mutex);
        if (m_busy || !m_queue.empty()) return false;
        m_busy = true;
        return true;
    }
    void finishAtOnce()
    {
        std::lock_guard lock(m_mutex);
        m_busy = false;
    }

    void enqueue(Event event)
    {
        bool schedule = false;
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(event));
            schedule = !m_scheduled;
            m_scheduled = true;
        }
        if (schedule) {
            m_scheduledDrain.setDisposable(
                m_scheduler->schedule([self = this->shared_from_this()] { self->drain(); }));
        }
    }

    void drain()
    {
        for (;;) {
            Event event;
            {
                std::lock_guard lock(m_mutex);
                if (m_queue.empty() || this->isStopped()) {
                    m_queue.clear();
                    m_scheduled = false;
                    m_busy = false;
                    return;
                }
                event = std::move(m_queue.front());
                m_queue.pop_front();
                m_busy = true;
            }
            if (event.value) {
                this->forwardNext(*event.value);
            } else if (event.completed) {
                this->forwardCompleted();
            } else {
                this->forwardError(event.error);
            }
        }
    }

    void disposeResources() override { m_scheduledDrain.dispose(); }

    SchedulerPtr m_scheduler;
    std::mutex m_mutex;
    std::deque<Event> m_queue;
    bool m_scheduled = false;
    bool m_busy = false;
    SerialDisposable m_scheduledDrain;
};

} // namespace detail

template <typename T> Observable<T> Observable<T>::observeOn(SchedulerPtr scheduler) const
{
    return detail::makeObservable<T>(
        [source = *this, scheduler = std::move(scheduler)](const ObserverPtr<T>& down) {
            auto sink = std::make_shared<detail::ObserveOnSink<T>>(down, scheduler);
            sink->setUpstream(source.subscribe(sink));
            return Disposable::weak(sink);
        });
}

} // namespace platform::rx
