#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Share.h"

#include <concepts>
#include <memory>
#include <type_traits>

namespace platform {
class OperationQueue;
}

namespace ZelmorUI {

// Where long-running work runs: the window's operation queue, or a scheduler in its
// place (tests put one on virtual time).
class WorkQueue {
public:
    WorkQueue(platform::OperationQueue* queue) : m_scheduler(platform::rx::Schedulers::operationQueue(queue))
    {
    }
    WorkQueue(platform::rx::SchedulerPtr scheduler) : m_scheduler(std::move(scheduler)) {}
    template <typename S>
    requires std::derived_from<S, platform::rx::Scheduler> WorkQueue(std::shared_ptr<S> scheduler)
        : m_scheduler(std::move(scheduler))
    {
    }

    const platform::rx::SchedulerPtr& scheduler() const { return m_scheduler; }

private:
    platform::rx::SchedulerPtr m_scheduler;
};

// For each input, `compute(input)` on the work scheduler (the window's queue), its
// result delivered on the main scheduler of the moment this is called. A newer input
// supersedes the older one: queued work is cancelled, and the result of work that
// already runs is dropped, so only the newest result arrives. Shared with replay 1,
// so every subscriber reads the one computation.
template <typename In, typename F>
auto latestOnQueue(const platform::rx::Observable<In>& inputs, platform::rx::SchedulerPtr work, F compute)
{
    using Result = std::decay_t<std::invoke_result_t<F&, const In&>>;
    using Out = std::shared_ptr<const Result>;
    namespace rx = platform::rx;
    rx::SchedulerPtr main = rx::Schedulers::main();
    return inputs
        .flatMapLatest([work, main, compute](const In& input) {
            return rx::Observable<Out>::create([work, main, compute, input](rx::Observer<Out> observer) {
                auto delivery = std::make_shared<rx::SerialDisposable>();
                auto both = std::make_shared<rx::CompositeDisposable>();
                both->add(rx::Disposable(delivery));
                both->add(work->schedule([main, compute, input, observer, delivery] {
                    if (delivery->isDisposed()) return;
                    Out result = std::make_shared<const Result>(compute(input));
                    delivery->setDisposable(main->schedule([observer, result] { observer.onNext(result); }));
                }));
                return rx::Disposable(both);
            });
        })
        .share(1);
}

} // namespace ZelmorUI
