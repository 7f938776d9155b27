#pragma once

// Everything of the stream library. In short:
//
//   BehaviorRelay<Range> range(initial);              // holds a value; accept() always emits
//   range.asDriver()                                  // main thread, never fails, replays 1
//       .map([](const Range& r) { return r.days(); })
//       .distinctUntilChanged()
//       .drive(this, [](Window& w, const int& days) { w.setDays(days); })  // `this` held weakly
//       .disposed(m_disposeBag);                      // the bag: the owner's LAST member
//
//   combineLatest(a, b, [](int x, int y) { return x + y; }, DependencyDebouncing::on);
//   busy.distinctUntilChanged().flatMapLatest([](bool b) {
//       return just(b).delay(b ? 200ms : 100ms, Schedulers::main());
//   });
//
// A Disposable is a handle: dropping it does not end the subscription (a bag does);
// a subscription belongs to what feeds it and goes with it. Tests put a
// VirtualTimeScheduler in place of Schedulers::main() with ScopedMainScheduler.
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Binder.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Driver.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishRelay.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/VirtualTimeScheduler.h"
