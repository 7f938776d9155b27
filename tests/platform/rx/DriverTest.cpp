#include "tests/platform/rx/Recorder.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace platform::rx;
using namespace std::chrono_literals;
using rxtest::Events;
using rxtest::Recorder;

TEST(DriverTest, DeliversDuringSubscribeOnMainAndSharesTheLatest)
{
    BehaviorRelay<int> relay(1);
    int mapped = 0;
    const Driver<int> driver = relay.asDriver().map([&mapped](int v) {
        ++mapped;
        return v * 2;
    });
    Recorder<int> a;
    Recorder<int> b;
    DisposeBag bag;
    driver.drive(a.handlers()).disposed(bag);
    driver.drive(b.handlers()).disposed(bag);
    relay.accept(2);
    EXPECT_EQ(a.events, (Events{"2", "4"}));
    EXPECT_EQ(b.events, (Events{"2", "4"}));
    EXPECT_EQ(mapped, 2); // one subscription above for both
}

TEST(DriverTest, ReplacesAnErrorAsTheCallSiteSays)
{
    struct Case {
        const char* name;
        std::function<Driver<int>(const Observable<int>&)> toDriver;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"a value", [](const Observable<int>& s) { return s.asDriverOnErrorJustReturn(0); }, {"1", "0", "|"}},
        {"nothing", [](const Observable<int>& s) { return s.asDriverOnErrorComplete(); }, {"1", "|"}},
        {"a fallback stream",
         [](const Observable<int>& s) { return s.asDriverOnErrorDriveWith(justDriver(7)); },
         {"1", "7", "|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishSubject<int> subject;
        Recorder<int> recorder;
        recorder.subscribeTo(c.toDriver(subject.asObservable()));
        subject.onNext(1);
        subject.onError(rxtest::testError());
        EXPECT_EQ(recorder.events, c.expected);
        EXPECT_EQ(recorder.errors, 0);
    }
}

TEST(DriverTest, CombinesSwitchesAndPassesThroughAsDrivers)
{
    BehaviorRelay<int> a(1);
    BehaviorRelay<int> b(10);
    const Driver<int> sum = combineLatest(a.asDriver(), b.asDriver(), [](int x, int y) { return x + y; });
    const Driver<int> merged = merge(a.asDriver(), b.asDriver());
    const Driver<int> switched = a.asDriver().flatMapLatest(
        [b](int x) { return b.asDriver().map([x](int y) { return x * 100 + y; }); });
    Recorder<int> sums;
    Recorder<int> merges;
    Recorder<int> switches;
    Recorder<int> passed;
    sums.subscribeTo(sum);
    merges.subscribeTo(merged);
    switches.subscribeTo(switched);
    passed.subscribeTo(sum.withoutDependencies());
    a.accept(2);
    b.accept(20);
    EXPECT_EQ(sums.events, (Events{"11", "12", "22"}));
    EXPECT_EQ(merges.events, (Events{"1", "10", "2", "20"}));
    EXPECT_EQ(switches.events, (Events{"110", "210", "220"}));
    EXPECT_EQ(passed.events, sums.events);
}

TEST(BinderTest, SetsAWidgetPropertyAndHoldsTheWidgetWeakly)
{
    BehaviorRelay<QString> title(QStringLiteral("Activities"));
    auto label = std::make_unique<QLabel>();
    DisposeBag bag;
    title.asDriver().drive(propertyBinder<QString>(label.get(), "text")).disposed(bag);
    EXPECT_EQ(label->text(), QStringLiteral("Activities"));

    auto other = std::make_unique<QLabel>();
    title.asObservable()
        .bind(Binder<QString>(other.get(), [](QLabel& l, const QString& text) { l.setText(text + "!"); }))
        .disposed(bag);
    title.accept(QStringLiteral("Reports"));
    EXPECT_EQ(label->text(), QStringLiteral("Reports"));
    EXPECT_EQ(other->text(), QStringLiteral("Reports!"));

    label.reset();
    other.reset();
    title.accept(QStringLiteral("Teams")); // nothing to set, nothing breaks
}

TEST(BindTest, BindsToRelaysAndSubjects)
{
    BehaviorRelay<int> source(1);
    BehaviorRelay<int> target(0);
    PublishRelay<int> publishTarget;
    PublishSubject<int> subjectTarget;
    Recorder<int> published;
    Recorder<int> subjected;
    published.subscribeTo(publishTarget);
    subjected.subscribeTo(subjectTarget);
    DisposeBag bag;
    source.asObservable().bind(target).disposed(bag);
    source.asObservable().bind(publishTarget).disposed(bag);
    just(5).bind(subjectTarget).disposed(bag);
    source.accept(2);
    EXPECT_EQ(target.value(), 2);
    EXPECT_EQ(published.events, (Events{"1", "2"}));
    EXPECT_EQ(subjected.events, (Events{"5", "|"}));
}
