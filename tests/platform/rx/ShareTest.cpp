#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

using namespace platform::rx;
using rxtest::Events;
using rxtest::Recorder;

namespace {

// A source that counts its subscriptions and their ends.
struct CountedSource {
    PublishSubject<int> subject;
    int subscriptions = 0;
    int disposals = 0;

    Observable<int> stream()
    {
        return Observable<int>::create([this](Observer<int> observer) {
            ++subscriptions;
            const Disposable inner = subject.asObservable().subscribe(observer.pointer());
            return Disposable::create([this, inner] {
                ++disposals;
                inner.dispose();
            });
        });
    }
};

} // namespace

TEST(ShareTest, OneSubscriptionAboveForAllSubscribersEndedWithTheLast)
{
    CountedSource source;
    const Observable<int> shared = source.stream().share();
    Recorder<int> a;
    Recorder<int> b;
    const Disposable first = a.subscribeTo(shared);
    source.subject.onNext(1);
    const Disposable second = b.subscribeTo(shared);
    source.subject.onNext(2);
    EXPECT_EQ(source.subscriptions, 1);
    EXPECT_EQ(a.events, (Events{"1", "2"}));
    EXPECT_EQ(b.events, (Events{"2"})); // no replay
    first.dispose();
    EXPECT_EQ(source.disposals, 0);
    second.dispose();
    EXPECT_EQ(source.disposals, 1);
}

TEST(ShareTest, ReplayOneWhileConnectedStartsAfreshAfterTheLastSubscriber)
{
    CountedSource source;
    const Observable<int> shared = source.stream().share(1, SubjectLifetimeScope::whileConnected);
    Recorder<int> a;
    Disposable first = a.subscribeTo(shared);
    source.subject.onNext(1);
    source.subject.onNext(2);
    Recorder<int> b;
    Disposable second = b.subscribeTo(shared);
    EXPECT_EQ(b.events, (Events{"2"})); // the latest, replayed
    first.dispose();
    second.dispose();
    EXPECT_EQ(source.disposals, 1);

    Recorder<int> c;
    const Disposable third = c.subscribeTo(shared);
    EXPECT_TRUE(c.events.empty()); // the buffer went with the last subscriber
    EXPECT_EQ(source.subscriptions, 2);
    source.subject.onNext(3);
    EXPECT_EQ(c.events, (Events{"3"}));

    // After an end, the next subscriber connects again.
    source.subject.onCompleted();
    EXPECT_EQ(c.events, (Events{"3", "|"}));
}

TEST(ShareTest, ReplayOneForeverKeepsTheBufferAcrossReconnects)
{
    CountedSource source;
    const Observable<int> shared = source.stream().share(1, SubjectLifetimeScope::forever);
    Recorder<int> a;
    Disposable first = a.subscribeTo(shared);
    source.subject.onNext(1);
    first.dispose();
    EXPECT_EQ(source.disposals, 1);

    Recorder<int> b;
    Disposable second = b.subscribeTo(shared);
    EXPECT_EQ(b.events, (Events{"1"})); // kept
    EXPECT_EQ(source.subscriptions, 2); // and connected again
    source.subject.onNext(2);
    source.subject.onCompleted();
    EXPECT_EQ(b.events, (Events{"1", "2", "|"}));

    // Ended for good: a later subscriber gets the kept value and the end, no new connection.
    Recorder<int> c;
    c.subscribeTo(shared);
    EXPECT_EQ(c.events, (Events{"2", "|"}));
    EXPECT_EQ(source.subscriptions, 2);
}

TEST(ShareTest, SubscribingWithoutHandlersKeepsASharedStreamRunning)
{
    // A relay through a shared stream subscribed once for good, as the main window
    // does with its timeline width: later subscribers get the latest value.
    BehaviorRelay<int> width(0);
    const Observable<int> recommendation = width.asObservable()
                                               .filter([](int w) { return w > 0; })
                                               .distinctUntilChanged()
                                               .share(1, SubjectLifetimeScope::forever);
    recommendation.subscribe();
    width.accept(300);
    width.accept(300);
    Recorder<int> late;
    late.subscribeTo(recommendation);
    width.accept(200);
    EXPECT_EQ(late.events, (Events{"300", "200"}));
}
