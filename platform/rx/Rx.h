#pragma once

// Everything of the stream library.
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
