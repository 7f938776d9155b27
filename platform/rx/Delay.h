#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

namespace detail {

template <typename T>
class DelaySink final : public Sink<T, T>, public std::enable_shared_from_this<DelaySink<T>> {
public:
    DelaySink(ObserverPtr<T> down, Scheduler::Duration interval, SchedulerPtr scheduler)
        : Sink<T, T>(std::move(down)), m_interval(interval), m_scheduler(std::move(scheduler))
    {
    }

    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        later([value](DelaySink& self) { self.forwardNext(value); });
    }
    void onCompleted() override
    {
        if (this->isStopped()) return;
        later([](DelaySink& self) { self.forwardCompleted(); });
    }

private:
    // Every event waits the same interval, so they fall due in the order they came.
    template <typename F> void later(F deliver)
    {
        auto key = std::make_shared<CompositeDisposable::Key>(0);
        *key = m_timers.add(
            m_scheduler->scheduleAfter(m_interval, [self = this->shared_from_this(), key, deliver] {
                self->m_timers.remove(*key);
                deliver(*self);
            }));
    }

    void disposeResources() override { m_timers.dispose(); }

    Scheduler::Duration m_interval;
    SchedulerPtr m_scheduler;
    CompositeDisposable m_timers;
};

} // namespace detail

template <typename T>
Observable<T> Observable<T>::delay(Scheduler::Duration interval, SchedulerPtr scheduler) const
{
    return detail::makeObservable<T>(
        [source = *this, interval, scheduler = std::move(scheduler)](const ObserverPtr<T>& down) {
            auto sink = std::make_shared<detail::DelaySink<T>>(down, interval, scheduler);
            sink->setUpstream(source.subscribe(sink));
            return Disposable::weak(sink);
        });
}

} // namespace platform::rx
