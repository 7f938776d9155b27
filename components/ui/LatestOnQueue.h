#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Share.h"

#include <memory>
#include <type_traits>

namespace ZelmorUI {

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
