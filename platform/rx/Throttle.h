#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

#include <optional>

namespace platform::rx {

namespace detail {

// A value goes out at once when the last one went out at least an interval ago.
// Otherwise, with latest, the newest value of the window goes out when the window
// ends, and the next window counts from then.
template <typename T>
class ThrottleSink final : public Sink<T, T>, public std::enable_shared_from_this<ThrottleSink<T>> {
public:
    ThrottleSink(ObserverPtr<T> down, Scheduler::Duration interval, bool latest, SchedulerPtr scheduler)
        : Sink<T, T>(std::move(down)), m_interval(interval), m_latest(latest),
          m_scheduler(std::move(scheduler))
    {
    }

    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        if (m_timerPending) {
            if (m_latest) m_pending = value;
            return;
        }
        const Scheduler::TimePoint now = m_scheduler->now();
        if (!m_lastSent || now - *m_lastSent >= m_interval) {
            m_lastSent = now;
            m_pending.reset();
            this->forwardNext(value);
            return;
        }
        if (!m_latest) return;
        m_pending = value;
        m_timerPending = true;
        m_timer.setDisposable(m_scheduler->scheduleAfter(
            *m_lastSent + m_interval - now, [self = this->shared_from_this()] { self->windowEnded(); }));
    }

    void onCompleted() override
    {
        if (this->isStopped()) return;
        if (m_pending) {
            // The window's latest value goes out at the window's end, then the completion.
            m_completed = true;
            return;
        }
        this->forwardCompleted();
    }

private:
    void windowEnded()
    {
        m_timerPending = false;
        if (this->isStopped()) return;
        if (m_pending) {
            m_lastSent = m_scheduler->now();
            const T value = std::move(*m_pending);
            m_pending.reset();
            this->forwardNext(value);
        }
        if (m_completed) this->forwardCompleted();
    }

    void disposeResources() override { m_timer.dispose(); }

    Scheduler::Duration m_interval;
    bool m_latest;
    SchedulerPtr m_scheduler;
    SerialDisposable m_timer;
    std::optional<Scheduler::TimePoint> m_lastSent;
    std::optional<T> m_pending;
    bool m_timerPending = false;
    bool m_completed = false;
};

} // namespace detail

template <typename T>
Observable<T> Observable<T>::throttle(Scheduler::Duration interval, bool latest, SchedulerPtr scheduler) const
{
    return detail::makeObservable<T>(
        [source = *this, interval, latest, scheduler = std::move(scheduler)](const ObserverPtr<T>& down) {
            auto sink = std::make_shared<detail::ThrottleSink<T>>(down, interval, latest, scheduler);
            sink->setUpstream(source.subscribe(sink));
            return Disposable::weak(sink);
        });
}

} // namespace platform::rx
