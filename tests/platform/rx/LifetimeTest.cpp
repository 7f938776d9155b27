#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace platform::rx;
using namespace std::chrono_literals;
using rxtest::Events;

namespace {
class Controller : public QObject {
public:
    std::vector<int> seen;
};
struct Model {
    std::vector<int> seen;
};
} // namespace

TEST(LifetimeTest, AWeaklyHeldOwnerGoneBeforeALateValueSkipsTheHandler)
{
    auto scheduler = std::make_shared<VirtualTimeScheduler>();
    PublishRelay<int> relay;
    const Observable<int> late = relay.asObservable().delay(100ms, scheduler);

    auto controller = std::make_unique<Controller>();
    auto model = std::make_shared<Model>();
    int ran = 0;
    DisposeBag bag;
    late.subscribe(controller.get(),
                   [&ran](Controller& c, const int& v) {
                       ++ran;
                       c.seen.push_back(v);
                   })
        .disposed(bag);
    late.subscribe(std::weak_ptr<Model>(model),
                   [&ran](Model& m, const int& v) {
                       ++ran;
                       m.seen.push_back(v);
                   })
        .disposed(bag);
    relay.accept(1);
    scheduler->advanceBy(100ms);
    EXPECT_EQ(controller->seen, (std::vector<int>{1}));
    EXPECT_EQ(model->seen, (std::vector<int>{1}));

    relay.accept(2);
    controller.reset();
    model.reset();
    scheduler->advanceBy(100ms);
    EXPECT_EQ(ran, 2);
}

TEST(LifetimeTest, ABagEndsItsSubscriptionsWhenDestroyedOrReplaced)
{
    BehaviorRelay<int> relay(0);
    std::vector<int> seen;
    {
        DisposeBag bag;
        relay.asObservable().subscribe([&](const int& v) { seen.push_back(v); }).disposed(bag);
        relay.accept(1);
    }
    relay.accept(2);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));

    DisposeBag bag;
    relay.asObservable().subscribe([&](const int& v) { seen.push_back(v * 10); }).disposed(bag);
    bag = DisposeBag(); // a fresh bag, as a controller does when it re-prepares
    relay.asObservable().subscribe([&](const int& v) { seen.push_back(v * 100); }).disposed(bag);
    relay.accept(3);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 20, 200, 300}));
}

// An owner that declares its bag last: its subscriptions end before the members
// they call into are destroyed.
TEST(LifetimeTest, ABagDeclaredLastEndsSubscriptionsBeforeTheOtherMembersGo)
{
    struct Owner {
        explicit Owner(const PublishRelay<int>& relay)
        {
            relay.asObservable().subscribe([this](const int& v) { values->push_back(v); }).disposed(bag);
        }
        ~Owner() { values.reset(); }
        std::unique_ptr<std::vector<int>> values = std::make_unique<std::vector<int>>();
        DisposeBag bag; // last
    };
    PublishRelay<int> relay;
    {
        Owner owner(relay);
        relay.accept(1);
        EXPECT_EQ(*owner.values, (std::vector<int>{1}));
    }
    EXPECT_FALSE(relay.hasObservers());
    relay.accept(2);
}

TEST(LifetimeTest, AChainWhoseSourceIsGoneIsFreedWithoutBeingDisposed)
{
    auto relay = std::make_unique<BehaviorRelay<int>>(1);
    const auto tracker = std::make_shared<int>(0);
    std::weak_ptr<int> alive = tracker;
    const Disposable subscription = relay->asDriver()
                                        .map([tracker](int v) { return v + *tracker; })
                                        .asObservable()
                                        .throttle(10ms, true, std::make_shared<VirtualTimeScheduler>())
                                        .subscribe();
    EXPECT_FALSE(subscription.isDisposed());
    relay.reset();
    // Only the chain held the map's capture besides this test.
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_TRUE(subscription.isDisposed());
}
