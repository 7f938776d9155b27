#include "components/ui/ActivityListDerivedValues.h"
#include "components/ui/ActivityListViewModel.h"

#include "platform/foundation/OperationQueue.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace ZelmorUI;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::ItemDurations;
using ZelmorDatabase::TaskActivity;
using Apps = TimelineHolder<AppActivityWithStrings>;
using Tasks = TimelineHolder<TaskActivity>;

namespace {

const DateRangeHolder kRange{1000, 2000};

AppActivityWithStrings app(double start, double end, std::optional<int64_t> project)
{
    AppActivityWithStrings a;
    a.activity.startDate = start;
    a.activity.endDate = end;
    a.activity.bundleIdentifier = QStringLiteral("firefox-esr");
    a.activity.projectID = project;
    return a;
}

TaskActivity entry(double start, std::optional<double> end, std::optional<int64_t> project)
{
    TaskActivity t;
    t.startDate = start;
    t.endDate = end;
    t.projectID = project;
    return t;
}

} // namespace

// An entry's span counts for its project; what was recorded under it does not
// count again; everything is cut to the range.
TEST(ActivityListDerivedValuesTest, DurationsPerProjectCountEntriesOnceAndCutToTheRange)
{
    struct Case {
        const char* name;
        std::vector<AppActivityWithStrings> apps;
        std::vector<TaskActivity> tasks;
        double project1, project2, unassigned;
    };
    const Case cases[] = {
        {"activities alone", {app(1000, 1100, 1), app(1100, 1150, std::nullopt)}, {}, 100, 0, 50},
        {"cut to the range", {app(900, 1100, 1), app(1950, 2100, 2)}, {}, 100, 50, 0},
        {"under an entry", {app(1000, 1100, 1), app(1100, 1300, 2)}, {entry(1050, 1200, 2)}, 50, 250, 0},
        {"overlapping entries each count", {}, {entry(1000, 1100, 1), entry(1050, 1150, 2)}, 100, 100, 0},
        {"activity between two entries",
         {app(1000, 1400, std::nullopt)},
         {entry(1100, 1200, 1), entry(1300, 1350, 1)},
         150,
         0,
         250},
        {"running entry: its activities count",
         {app(1000, 1100, 2)},
         {entry(1000, std::nullopt, 1)},
         0,
         100,
         0},
        {"deleted entry",
         {app(1000, 1100, 2)},
         {[] {
             auto t = entry(1000, 1100, 1);
             t.deletedAt = 5;
             return t;
         }()},
         0,
         100,
         0},
    };
    for (const Case& c : cases) {
        const ItemDurations d = itemDurations(Apps(c.apps, kRange), Tasks(c.tasks, kRange));
        EXPECT_DOUBLE_EQ(d.duration(int64_t(1)), c.project1) << c.name;
        EXPECT_DOUBLE_EQ(d.duration(int64_t(2)), c.project2) << c.name;
        EXPECT_DOUBLE_EQ(*d.unassigned(), c.unassigned) << c.name;
        EXPECT_DOUBLE_EQ(d.total(), c.project1 + c.project2 + c.unassigned) << c.name;
    }
}

TEST(ActivityListDerivedValuesTest, TotalFollowsTheTimeSpanAndTheFilter)
{
    const Apps apps({app(1000, 1100, 1), app(1100, 1400, 2)}, kRange);
    const Tasks tasks({entry(1050, 1200, 2)}, kRange);
    FilteredTimelineHolder<AppActivityWithStrings> shownApps{apps, std::nullopt};
    FilteredTimelineHolder<TaskActivity> shownTasks{tasks, std::nullopt};
    EXPECT_DOUBLE_EQ(ActivityListDerivedValues::totalDuration(shownApps, shownTasks, true), 400);
    EXPECT_DOUBLE_EQ(
        ActivityListDerivedValues::totalDuration(shownApps, {Tasks({}, kRange), std::nullopt}, false), 400);
    shownApps.second = apps.overlapping({1150, 1250});
    shownTasks.second = tasks.overlapping({1150, 1250});
    EXPECT_DOUBLE_EQ(ActivityListDerivedValues::totalDuration(shownApps, shownTasks, true), 100)
        << "cut to the selected span";
    EXPECT_DOUBLE_EQ(ActivityListDerivedValues::totalDuration({}, {}, true), 0);
}

TEST(ActivityListDerivedValuesTest, StreamsComputeOnTheQueueAndDeliverTheNewest)
{
    platform::OperationQueue queue;
    BehaviorRelay<Apps> apps{Apps({app(1000, 1100, 1)}, kRange)};
    BehaviorRelay<Tasks> tasks{Tasks({}, kRange)};
    std::optional<ItemDurations> durations;
    platform::rx::DisposeBag bag;
    bag.insert(totalDurationsByElementObservable(apps.asDriver(), tasks.asDriver(), &queue)
                   .subscribe([&](const ItemDurations& d) { durations = d; }));
    tasks.accept(Tasks({entry(1000, 1500, 2)}, kRange));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return durations && durations->duration(int64_t(2)) == 500; }));
    EXPECT_EQ(durations->duration(int64_t(1)), 0);

    ActivityListViewModel model;
    BehaviorRelay<std::optional<QString>> search{std::nullopt};
    BehaviorRelay<std::optional<ActivityPredicate>> filter{std::nullopt};
    BehaviorRelay<std::optional<ActivityPredicate>> projects{std::nullopt};
    BehaviorRelay<std::shared_ptr<const ZelmorDatabase::ApplicationsHolder>> applications{nullptr};
    model.prepare(apps.asDriver(), tasks.asDriver(), applications.asDriver(), search.asDriver(),
                  filter.asDriver(), projects.asDriver(), &queue);
    ActivityListDerivedValues derived(model, &queue);
    std::optional<double> total;
    bag.insert(derived.totalDurationObservable().subscribe([&](double t) { total = t; }));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return total == 500; }));
    projects.accept(ActivityPredicate::projects({1}));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return total == 100; }))
        << "the entry of project 2 is left out";
}
