#include "tests/platform/rx/Recorder.h"

#include "platform/foundation/OperationQueue.h"
#include "platform/rx/FromSignal.h"
#include "platform/rx/Notifications.h"
#include "platform/rx/ObserveProperty.h"
#include "platform/rx/OperationQueueActivity.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSemaphore>
#include <QTimer>

using namespace platform::rx;
using rxtest::Events;
using rxtest::Recorder;

TEST(FromSignalTest, DeliversEachEmissionAndCompletesWithTheSender)
{
    auto action = std::make_unique<QAction>();
    Recorder<QString> names;
    Recorder<bool> toggles;
    Recorder<Unit> changes;
    names.subscribeTo(fromSignal(action.get(), &QObject::objectNameChanged));
    toggles.subscribeTo(fromSignal(action.get(), &QAction::toggled));
    const Disposable changed = changes.subscribeTo(fromSignal(action.get(), &QAction::changed));
    action->setObjectName(QStringLiteral("first"));
    action->setCheckable(true);
    action->setChecked(true);
    changed.dispose();
    action->setText(QStringLiteral("more")); // changed() again, no longer heard
    EXPECT_EQ(names.values, (std::vector<QString>{QStringLiteral("first")}));
    EXPECT_EQ(toggles.values, (std::vector<bool>{true}));
    EXPECT_EQ(changes.values.size(), 2u); // checkable, checked
    action.reset();
    EXPECT_EQ(names.completions, 1);
    EXPECT_EQ(toggles.completions, 1);
    EXPECT_EQ(changes.completions, 0);
}

TEST(FromSignalTest, DropsTheQtPrivateSignalTag)
{
    QTimer timer;
    timer.setSingleShot(true);
    int ticks = 0;
    const Disposable subscription =
        fromSignal(&timer, &QTimer::timeout).subscribe([&](const Unit&) { ++ticks; });
    timer.start(0);
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return ticks == 1; }));
    subscription.dispose();
}

TEST(ObservePropertyTest, CurrentValueFirstThenEveryChange)
{
    auto action = std::make_unique<QAction>(QStringLiteral("Start"));
    Recorder<QString> byName;
    Recorder<QString> typed;
    Recorder<QVariant> asVariant;
    byName.subscribeTo(observeProperty<QString>(action.get(), "text"));
    typed.subscribeTo(observeProperty(action.get(), &QAction::text, &QAction::changed));
    asVariant.subscribeTo(observeProperty<QVariant>(action.get(), "objectName"));
    action->setText(QStringLiteral("Stop"));
    action->setObjectName(QStringLiteral("timer"));
    EXPECT_EQ(byName.values, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Stop")}));
    EXPECT_EQ(typed.values, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Stop")}));
    ASSERT_EQ(asVariant.values.size(), 2u);
    EXPECT_EQ(asVariant.values[1].toString(), QStringLiteral("timer"));

    // Weakly held: the stream ends with the object.
    action.reset();
    EXPECT_EQ(byName.completions, 1);
    EXPECT_EQ(typed.completions, 1);
    EXPECT_EQ(asVariant.completions, 1);
}

TEST(ObservePropertyTest, UnknownOrUnobservablePropertiesAreErrors)
{
    QTimer timer;
    Recorder<int> unknown;
    Recorder<bool> noSignal;
    unknown.subscribeTo(observeProperty<int>(&timer, "noSuchProperty"));
    noSignal.subscribeTo(observeProperty<bool>(&timer, "singleShot"));
    EXPECT_EQ(unknown.events, (Events{"!"}));
    EXPECT_EQ(noSignal.events, (Events{"!"}));
}

TEST(ObservePropertyTest, AStrongObservationHoldsTheObjectUntilDisposed)
{
    auto action = std::make_shared<QAction>(QStringLiteral("Sort"));
    const std::weak_ptr<QAction> weak = action;
    Recorder<QString> recorder;
    const Disposable subscription = recorder.subscribeTo(observeProperty<QString>(action, "text"));
    action.reset();
    ASSERT_FALSE(weak.expired());
    weak.lock()->setText(QStringLiteral("Sorted"));
    EXPECT_EQ(recorder.values, (std::vector<QString>{QStringLiteral("Sort"), QStringLiteral("Sorted")}));
    subscription.dispose();
    EXPECT_TRUE(weak.expired());
}

TEST(NotificationsTest, DeliversPostingsOfTheNameAndSender)
{
    platform::NotificationCenter center;
    int sender = 0;
    int other = 0;
    std::vector<QString> fromAny;
    std::vector<QVariant> fromSender;
    DisposeBag bag;
    notifications(QStringLiteral("FullStateReloadNotification"), nullptr, center)
        .subscribe([&](const platform::Notification& n) { fromAny.push_back(n.name); })
        .disposed(bag);
    notifications(QStringLiteral("Changed"), &sender, center)
        .subscribe([&](const platform::Notification& n) { fromSender.push_back(n.userInfo.value("k")); })
        .disposed(bag);
    center.post(QStringLiteral("FullStateReloadNotification"));
    center.post(QStringLiteral("Changed"), &other, {{QStringLiteral("k"), 1}});
    center.post(QStringLiteral("Changed"), &sender, {{QStringLiteral("k"), 2}});
    bag = DisposeBag();
    center.post(QStringLiteral("FullStateReloadNotification"));
    EXPECT_EQ(fromAny, (std::vector<QString>{QStringLiteral("FullStateReloadNotification")}));
    EXPECT_EQ(fromSender, (std::vector<QVariant>{QVariant(2)}));
}

TEST(OperationQueueBusyTest, TellsWhetherTheQueueHasUnfinishedOperations)
{
    auto queue = std::make_unique<platform::OperationQueue>();
    QSemaphore release;
    Recorder<bool> busy;
    busy.subscribeTo(operationQueueIsBusy(queue.get()).distinctUntilChanged());
    EXPECT_EQ(busy.values, (std::vector<bool>{false}));
    queue->addOperation([&release] { release.acquire(); });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return busy.values.size() == 2; }));
    EXPECT_TRUE(busy.values.back());
    release.release();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return busy.values.size() == 3; }));
    EXPECT_FALSE(busy.values.back());
    queue.reset();
    EXPECT_EQ(busy.completions, 1);
}
