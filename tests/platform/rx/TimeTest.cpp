#include "tests/platform/rx/Recorder.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <numeric>
#include <thread>

using namespace platform::rx;
using namespace std::chrono_literals;
using rxtest::Events;
using rxtest::Recorder;

namespace {

// Feeds a subject at given virtual times: (time in ms, value or "|").
void feedAt(VirtualTimeScheduler& scheduler, const PublishSubject<int>& subject,
            const std::vector<std::pair<int, std::string>>& steps)
{
    for (const auto& entry : steps) {
        const std::string step = entry.second; // clang 14 cannot capture a structured binding
        scheduler.scheduleAfter(Scheduler::Duration(entry.first) - scheduler.now(),
                                [subject, step] { rxtest::feed(subject, {step}); });
    }
}

// Records values with the virtual time they arrived at: "value@time".
Disposable recordTimes(const Observable<int>& stream, VirtualTimeScheduler& scheduler, Events& events)
{
    return stream.subscribe(Handlers<int>{
        .onNext =
            [&](const int& v) {
                events.push_back(std::to_string(v) + "@" + std::to_string(scheduler.now().count()));
            },
        .onError =
            [&](const std::exception_ptr&) {
                events.push_back("!@" + std::to_string(scheduler.now().count()));
            },
        .onCompleted = [&] { events.push_back("|@" + std::to_string(scheduler.now().count())); }});
}

} // namespace

TEST(VirtualTimeSchedulerTest, RunsDueWorkInTimeOrderAndEqualTimesInSchedulingOrder)
{
    VirtualTimeScheduler scheduler;
    std::vector<std::string> ran;
    scheduler.scheduleAfter(20ms, [&] { ran.push_back("b@" + std::to_string(scheduler.now().count())); });
    scheduler.scheduleAfter(10ms, [&] {
        ran.push_back("a@" + std::to_string(scheduler.now().count()));
        // Due within the same advance: runs in it.
        scheduler.scheduleAfter(5ms, [&] { ran.push_back("a2@" + std::to_string(scheduler.now().count())); });
    });
    scheduler.scheduleAfter(20ms, [&] { ran.push_back("c@" + std::to_string(scheduler.now().count())); });
    const Disposable cancelled = scheduler.scheduleAfter(15ms, [&] { ran.push_back("cancelled"); });
    cancelled.dispose();
    scheduler.schedule([&] { ran.push_back("now@" + std::to_string(scheduler.now().count())); });

    EXPECT_EQ(scheduler.pendingCount(), 4u);
    scheduler.advanceBy(19ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"now@0", "a@10", "a2@15"}));
    EXPECT_EQ(scheduler.now(), 19ms);
    scheduler.advanceTo(20ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"now@0", "a@10", "a2@15", "b@20", "c@20"}));
    scheduler.advanceTo(5ms); // no step back
    EXPECT_EQ(scheduler.now(), 20ms);
}

namespace {
struct ThrottleCase {
    const char* name;
    bool latest;
    std::vector<std::pair<int, std::string>> input;
    Events expected;
};
} // namespace

TEST(ThrottleTest, FirstValueAtOnceThenAtMostOnePerWindowWithTheTrailingLatest)
{
    const std::vector<ThrottleCase> cases = {
        {"first at once, the window's latest at its end",
         true,
         {{0, "1"}, {50, "2"}, {100, "3"}, {250, "4"}},
         {"1@0", "3@200", "4@400"}},
        {"a value exactly one window after the last goes out at once",
         true,
         {{0, "1"}, {200, "2"}, {399, "3"}, {400, "4"}},
         {"1@0", "2@200", "4@400"}},
        {"without latest the rest of a window is dropped",
         false,
         {{0, "1"}, {50, "2"}, {199, "3"}, {200, "4"}},
         {"1@0", "4@200"}},
        {"a pending latest goes out before the completion",
         true,
         {{0, "1"}, {10, "2"}, {20, "|"}},
         {"1@0", "2@200", "|@200"}},
        {"a completion with nothing pending at once", true, {{0, "1"}, {300, "|"}}, {"1@0", "|@300"}},
        {"an error at once, the pending value dropped",
         true,
         {{0, "1"}, {10, "2"}, {20, "!"}},
         {"1@0", "!@20"}},
    };
    for (const ThrottleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto scheduler = std::make_shared<VirtualTimeScheduler>();
        PublishSubject<int> subject;
        Events events;
        recordTimes(subject.asObservable().throttle(200ms, c.latest, scheduler), *scheduler, events);
        feedAt(*scheduler, subject, c.input);
        scheduler->advanceBy(1s);
        EXPECT_EQ(events, c.expected);
    }
}

TEST(DelayTest, MovesValuesAndTheCompletionLaterAndAnErrorNot)
{
    auto scheduler = std::make_shared<VirtualTimeScheduler>();
    PublishSubject<int> subject;
    Events events;
    recordTimes(subject.asObservable().delay(100ms, scheduler), *scheduler, events);
    feedAt(*scheduler, subject, {{0, "1"}, {30, "2"}, {50, "|"}});
    scheduler->advanceBy(1s);
    EXPECT_EQ(events, (Events{"1@100", "2@130", "|@150"}));

    PublishSubject<int> failing;
    Events failed;
    recordTimes(failing.asObservable().delay(100ms, scheduler), *scheduler, failed);
    feedAt(*scheduler, failing, {{1010, "1"}, {1020, "!"}});
    scheduler->advanceBy(1s);
    EXPECT_EQ(failed, (Events{"!@1020"}));
}

// The busy indicator of a queue: shown once busy for 0.2 s, hidden after 0.1 s idle;
// a short pause does not hide it.
TEST(DelayTest, BusyIndicatorUnderFlatMapLatest)
{
    auto scheduler = std::make_shared<VirtualTimeScheduler>();
    ScopedMainScheduler onVirtualTime(scheduler);
    PublishSubject<bool> busy;
    Events shown;
    const Observable<bool> indicator = busy.asObservable().distinctUntilChanged().flatMapLatest(
        [](bool b) { return just(b).delay(b ? 200ms : 100ms, Schedulers::main()); });
    indicator.subscribe([&](const bool& b) {
        shown.push_back(std::string(b ? "on" : "off") + "@" + std::to_string(scheduler->now().count()));
    });
    const auto at = [&](int ms, bool value) {
        scheduler->scheduleAfter(Scheduler::Duration(ms) - scheduler->now(),
                                 [busy, value] { busy.onNext(value); });
    };
    at(0, true);     // busy for 150 ms only: never shown
    at(150, false);  // -> off@250
    at(300, true);   // busy from 300: on@500
    at(600, false);  // a pause of 50 ms...
    at(650, true);   // ...does not hide it
    at(900, false);  // -> off@1000
    at(1000, false); // repeated: dropped
    scheduler->advanceBy(2s);
    EXPECT_EQ(shown, (Events{"off@250", "on@500", "on@850", "off@1000"}));
}

namespace {
// A source that test code can push into from any thread.
struct Pushable {
    std::shared_ptr<std::optional<Observer<int>>> observer = std::make_shared<std::optional<Observer<int>>>();
    Observable<int> stream() const
    {
        return Observable<int>::create([holder = observer](Observer<int> o) { holder->emplace(o); });
    }
    void push(int v) const { (*observer)->onNext(v); }
};
} // namespace

TEST(ObserveOnTest, DeliversAtOnceOnMainWithNothingQueuedElseInOrderOnTheLoop)
{
    BehaviorRelay<int> relay(1);
    Events events;
    const Disposable subscription =
        relay.asObservable().observeOn(Schedulers::main()).subscribe([&](const int& v) {
            events.push_back(std::to_string(v));
        });
    EXPECT_EQ(events, (Events{"1"})); // inside subscribe

    Pushable source;
    std::vector<int> received;
    bool allOnMain = true;
    const Disposable queued = source.stream().observeOn(Schedulers::main()).subscribe([&](const int& v) {
        received.push_back(v);
        allOnMain = allOnMain && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::thread worker([&source] {
        for (int v = 1; v <= 50; ++v)
            source.push(v);
    });
    worker.join();
    // Already on main, but values of this chain still wait: this one queues behind them.
    source.push(51);
    EXPECT_TRUE(received.empty());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return received.size() == 51; }));
    std::vector<int> expected(51);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(allOnMain);

    // Nothing queued any more: at once again.
    source.push(52);
    EXPECT_EQ(received.back(), 52);
}

TEST(ObserveOnTest, OperationQueueSchedulerDeliversOnTheQueueInOrder)
{
    platform::OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    BehaviorRelay<int> relay(0);
    std::mutex mutex;
    std::vector<int> received;
    bool onMain = false;
    const Disposable subscription =
        relay.asObservable().observeOn(Schedulers::operationQueue(&queue)).subscribe([&](const int& v) {
            std::lock_guard lock(mutex);
            received.push_back(v);
            onMain = onMain || QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    for (int v = 1; v <= 20; ++v)
        relay.accept(v);
    queue.waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(zelmor::test::waitUntil([&] {
        std::lock_guard lock(mutex);
        return received.size() == 21;
    }));
    std::vector<int> expected(21);
    std::iota(expected.begin(), expected.end(), 0);
    std::lock_guard lock(mutex);
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(onMain);
    subscription.dispose();
}

TEST(SchedulersTest, MainCanBeReplacedForAScope)
{
    const SchedulerPtr qtMain = Schedulers::main();
    auto virtualTime = std::make_shared<VirtualTimeScheduler>();
    {
        ScopedMainScheduler scope(virtualTime);
        EXPECT_EQ(Schedulers::main(), virtualTime);
        // A driver built now throttles on virtual time.
        PublishRelay<int> relay;
        Events events;
        relay.asDriver().throttle(200ms).drive([&](const int& v) { events.push_back(std::to_string(v)); });
        relay.accept(1);
        relay.accept(2);
        EXPECT_EQ(events, (Events{"1"}));
        virtualTime->advanceBy(200ms);
        EXPECT_EQ(events, (Events{"1", "2"}));
    }
    EXPECT_EQ(Schedulers::main(), qtMain);
}

TEST(SchedulersTest, CurrentThreadRunsNestedWorkAfterTheRunningWork)
{
    const SchedulerPtr scheduler = Schedulers::currentThread();
    std::vector<std::string> ran;
    scheduler->schedule([&] {
        ran.push_back("outer start");
        scheduler->schedule([&] { ran.push_back("nested"); });
        ran.push_back("outer end");
    });
    ran.push_back("after");
    EXPECT_EQ(ran, (std::vector<std::string>{"outer start", "outer end", "nested", "after"}));
}
