#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

using namespace platform::rx;
using rxtest::Events;
using rxtest::Recorder;

TEST(BehaviorRelayTest, GivesItsValueOnSubscribeAndEveryAcceptIncludingEqualOnes)
{
    BehaviorRelay<int> relay(1);
    Recorder<int> recorder;
    const Disposable subscription = recorder.subscribeTo(relay);
    relay.accept(1);
    relay.accept(2);
    EXPECT_EQ(recorder.events, (Events{"1", "1", "2"}));
    EXPECT_EQ(relay.value(), 2);

    subscription.dispose();
    relay.accept(3);
    EXPECT_EQ(recorder.events, (Events{"1", "1", "2"}));
}

TEST(PublishSubjectTest, SubscribersGetWhatComesAfterThemAndLateOnesOnlyTheEnd)
{
    PublishSubject<int> subject;
    subject.onNext(0);
    Recorder<int> early;
    early.subscribeTo(subject);
    subject.onNext(1);
    subject.onCompleted();
    subject.onNext(2);
    Recorder<int> late;
    late.subscribeTo(subject);
    EXPECT_EQ(early.events, (Events{"1", "|"}));
    EXPECT_EQ(late.events, (Events{"|"}));

    PublishSubject<int> failing;
    Recorder<int> failed;
    failed.subscribeTo(failing);
    failing.onError(rxtest::testError());
    failing.onCompleted();
    Recorder<int> afterError;
    afterError.subscribeTo(failing);
    EXPECT_EQ(failed.events, (Events{"!"}));
    EXPECT_EQ(afterError.events, (Events{"!"}));
}

TEST(PublishRelayTest, CarriesEmptyValues)
{
    PublishRelay<Unit> clicks;
    PublishSubject<Unit> pings;
    int count = 0;
    const Disposable a = clicks.asObservable().subscribe([&](const Unit&) { ++count; });
    const Disposable b = pings.asObservable().subscribe([&](const Unit&) { ++count; });
    EXPECT_TRUE(clicks.hasObservers());
    clicks.accept();
    pings.onNext();
    EXPECT_EQ(count, 2);
}

TEST(ReplaySubjectTest, ReplaysItsBufferThenLiveValuesAndTheEnd)
{
    ReplaySubject<int> one(1);
    ReplaySubject<int> two(2);
    for (int v : {1, 2, 3}) {
        one.onNext(v);
        two.onNext(v);
    }
    Recorder<int> fromOne;
    Recorder<int> fromTwo;
    fromOne.subscribeTo(one);
    fromTwo.subscribeTo(two);
    one.onNext(4);
    one.onCompleted();
    EXPECT_EQ(fromOne.events, (Events{"3", "4", "|"}));
    EXPECT_EQ(fromTwo.events, (Events{"2", "3"}));

    Recorder<int> afterEnd;
    afterEnd.subscribeTo(one);
    EXPECT_EQ(afterEnd.events, (Events{"4", "|"}));
}

// A value accepted inside a delivery goes out after the current one has reached every
// subscriber, so both subscribers see one order and value() is already the newest.
TEST(ReentrancyTest, RelaySetInsideItsOwnSubscriberKeepsOneOrderForAll)
{
    BehaviorRelay<int> relay(0);
    // (value delivered, relay.value() at that moment)
    std::vector<std::pair<int, int>> seenByFirst;
    std::vector<std::pair<int, int>> seenBySecond;
    const Disposable first = relay.asObservable().subscribe([&](const int& v) {
        seenByFirst.emplace_back(v, relay.value());
        if (v == 1) relay.accept(2);
        if (v == 2) relay.accept(3);
    });
    const Disposable second =
        relay.asObservable().subscribe([&](const int& v) { seenBySecond.emplace_back(v, relay.value()); });
    relay.accept(1);

    using Seen = std::vector<std::pair<int, int>>;
    EXPECT_EQ(seenByFirst, (Seen{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    // The second subscriber hears of 1 after the first one accepted 2: it still gets
    // 1 before 2, while value() already says 2.
    EXPECT_EQ(seenBySecond, (Seen{{0, 0}, {1, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(relay.value(), 3);
}

// The same through a driver (main scheduler, shared): still synchronous, in order.
TEST(ReentrancyTest, RelaySetInsideADriverSubscriber)
{
    BehaviorRelay<int> relay(0);
    const Driver<int> driver = relay.asDriver();
    std::vector<int> first;
    std::vector<int> second;
    DisposeBag bag;
    driver
        .drive([&](const int& v) {
            first.push_back(v);
            if (v < 3) relay.accept(v + 1);
        })
        .disposed(bag);
    driver.drive([&](const int& v) { second.push_back(v); }).disposed(bag);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(second, (std::vector<int>{3})); // joined later: the latest, replayed
    relay.accept(0);
    EXPECT_EQ(second, (std::vector<int>{3, 0, 1, 2, 3}));
    EXPECT_EQ(relay.value(), 3);
}

TEST(ReentrancyTest, SubscriberAddedDuringADeliveryGetsTheCurrentValueThenLaterOnes)
{
    BehaviorRelay<int> relay(0);
    Recorder<int> added;
    Disposable addedSubscription;
    const Disposable adder = relay.asObservable().subscribe([&](const int& v) {
        if (v == 1 && !addedSubscription.isDisposed() && added.values.empty()) {
            addedSubscription = added.subscribeTo(relay);
        }
    });
    relay.accept(1);
    relay.accept(2);
    EXPECT_EQ(added.events, (Events{"1", "2"}));

    PublishSubject<int> subject;
    Recorder<int> addedToSubject;
    Disposable inner;
    const Disposable outer = subject.asObservable().subscribe([&](const int& v) {
        if (v == 1) inner = addedToSubject.subscribeTo(subject);
    });
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_EQ(addedToSubject.events, (Events{"2"}));
}

TEST(ReentrancyTest, SubscriberDisposedByAnotherMidDeliveryGetsNothingMore)
{
    PublishSubject<int> subject;
    Disposable second;
    Recorder<int> third;
    std::vector<int> secondSaw;
    const Disposable first = subject.asObservable().subscribe([&](const int& v) {
        if (v == 2) second.dispose();
    });
    second = subject.asObservable().subscribe([&](const int& v) { secondSaw.push_back(v); });
    third.subscribeTo(subject);
    subject.onNext(1);
    subject.onNext(2);
    subject.onNext(3);
    EXPECT_EQ(secondSaw, (std::vector<int>{1}));
    EXPECT_EQ(third.events, (Events{"1", "2", "3"}));

    // A subscriber that disposes itself, and one whose chain is disposed while an
    // operator above it is delivering.
    BehaviorRelay<int> relay(0);
    Disposable self;
    std::vector<int> selfSaw;
    self = relay.asObservable().map([](int v) { return v * 10; }).subscribe([&](const int& v) {
        selfSaw.push_back(v);
        if (v == 10) self.dispose();
    });
    relay.accept(1);
    relay.accept(2);
    EXPECT_EQ(selfSaw, (std::vector<int>{0, 10}));
}

TEST(ReentrancyTest, SubjectReleasedInsideItsDeliveryIsSafe)
{
    auto subject = std::make_unique<PublishSubject<int>>();
    auto relay = std::make_unique<BehaviorRelay<QString>>(QStringLiteral("a"));
    std::vector<int> saw;
    std::vector<QString> sawText;
    const Disposable first = subject->asObservable().subscribe([&](const int& v) {
        saw.push_back(v);
        subject.reset();
    });
    const Disposable second = subject->asObservable().subscribe([&](const int& v) { saw.push_back(v * 10); });
    subject->onNext(1);
    EXPECT_FALSE(subject);
    EXPECT_EQ(saw, (std::vector<int>{1, 10}));

    const Disposable text =
        relay->asObservable().map([](const QString& s) { return s + s; }).subscribe([&](const QString& s) {
            sawText.push_back(s);
            if (s == QStringLiteral("bb")) relay.reset();
        });
    relay->accept(QStringLiteral("b"));
    EXPECT_FALSE(relay);
    EXPECT_EQ(sawText, (std::vector<QString>{QStringLiteral("aa"), QStringLiteral("bb")}));
}

#ifndef NDEBUG
// Relays and subjects belong to the main thread; debug builds stop at other use.
TEST(ThreadCheckDeathTest, AcceptingOnAnotherThreadStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BehaviorRelay<int> relay(0);
    EXPECT_DEATH(
        {
            std::thread worker([relay] { relay.accept(1); });
            worker.join();
        },
        "BehaviorRelay used outside the main thread");
}
#endif
