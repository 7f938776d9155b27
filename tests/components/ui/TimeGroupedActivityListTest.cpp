#include "components/ui/TimeGroupedActivityList.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/TimeUnitGroupedActivityList.h"

#include "platform/foundation/OperationQueue.h"
#include "platform/rx/Rx.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <cmath>

using namespace ZelmorUI;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::TaskActivity;

namespace {

const QTimeZone berlin("Europe/Berlin");

double at(int d, int h, int min = 0, const QTimeZone& zone = berlin)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(QDateTime(QDate(2026, 5, d), QTime(h, min), zone));
}

AppActivityWithStrings activity(double start, double end, std::optional<int64_t> project)
{
    AppActivityWithStrings a;
    a.activity.startDate = start;
    a.activity.endDate = end;
    a.activity.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    a.activity.projectID = project;
    a.application = ZelmorDatabase::Application{7, a.activity.bundleIdentifier, {}, {}, {}};
    return a;
}

TimeGroupedActivityList::AppActivities apps(std::vector<AppActivityWithStrings> activities)
{
    return std::make_shared<const std::vector<AppActivityWithStrings>>(std::move(activities));
}

TimeGroupedActivityList::TaskActivities tasks(std::vector<TaskActivity> entries)
{
    return std::make_shared<const std::vector<TaskActivity>>(std::move(entries));
}

// Project 1 scores 1, project 2 -0.5; project 3 is scored in no holder.
TimeGroupedActivityList::Projects projects()
{
    ZelmorDatabase::Project one, two;
    one.id = 1;
    one.productivityScore = 1;
    two.id = 2;
    two.productivityScore = -0.5;
    return std::make_shared<const ZelmorDatabase::CombinedProjectsHolder>(
        std::vector<ZelmorDatabase::Project>{one, two});
}

TaskActivity entry(double start, double end, std::optional<int64_t> project)
{
    TaskActivity e;
    e.startDate = start;
    e.endDate = end;
    e.projectID = project;
    return e;
}

// Monday 4 to Thursday 7 May 2026: three days. Project 1 scores 1, project 2 -0.5.
// Monday 9:30-10:30 in project 1; Tuesday 9:00-10:00 unassigned; Wednesday an entry
// 14:00-15:00 in project 2 with half an hour of project 1 recorded under it.
TimeGroupedActivityList::Input fixture(const QTimeZone& zone = berlin)
{
    TimeGroupedActivityList::Input input;
    input.dateRange = {at(4, 0, 0, zone), at(7, 0, 0, zone)};
    input.projects = projects();
    input.filteredAppActivities = apps({activity(at(4, 9, 30, zone), at(4, 10, 30, zone), 1),
                                        activity(at(5, 9, 0, zone), at(5, 10, 0, zone), std::nullopt),
                                        activity(at(6, 14, 15, zone), at(6, 14, 45, zone), 1),
                                        activity(std::nan(""), at(6, 1, 0, zone), 1)});
    input.filteredTaskActivities = tasks({entry(at(6, 14, 0, zone), at(6, 15, 0, zone), 2)});
    input.timeZone = zone;
    input.firstWeekday = Qt::Monday;
    return input;
}

std::optional<double> value(const GraphDataHolder<DateComponentGrouper>& holder, int component)
{
    const auto* data = holder.data();
    if (!data) return std::nullopt;
    for (const auto& entry : data->groups)
        if (entry.group.index == component) return entry.value;
    return std::nullopt;
}

TEST(TimeGroupedActivityListTest, AveragesAndScoresWithEntries)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto result = TimeGroupedActivityList::compute(fixture());
    // Per hour: averaged over the three days.
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 9), 5400 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 10), 1800 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 14), 3600 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 3), 0);
    // Per weekday: over that weekday's days; a weekday the range lacks has none.
    EXPECT_DOUBLE_EQ(*value(result.timePerDayOfWeek, 1), 3600);
    EXPECT_DOUBLE_EQ(*value(result.timePerDayOfWeek, 3), 3600);
    EXPECT_FALSE(value(result.timePerDayOfWeek, 5));
    // Unassigned time counts in the whole only; the entry replaces what lies under it.
    EXPECT_DOUBLE_EQ(*value(result.productivityPerHourOfDay, 9), 1 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.productivityPerHourOfDay, 14), -0.5);
    EXPECT_FALSE(value(result.productivityPerHourOfDay, 3));
    EXPECT_DOUBLE_EQ(*value(result.productivityPerDayOfWeek, 2), 0);
    EXPECT_EQ(result.projectDurations.perItem(), (QHash<int64_t, double>{{1, 3600}, {2, 3600}}));
    EXPECT_EQ(result.projectDurations.unassigned(), 3600);
    EXPECT_DOUBLE_EQ(result.projectDurations.total(), 10800);
}

TEST(TimeGroupedActivityListTest, EntriesByTheTwoFlags)
{
    auto input = fixture();
    input.includeTaskActivitiesInProductivityScore = false;
    auto result = TimeGroupedActivityList::compute(input);
    // Time still holds the entry; the score reads what was recorded under it.
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 14), 3600 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.productivityPerHourOfDay, 14), 1.0);
    // The durations behind the productivity tile follow the score.
    EXPECT_EQ(result.projectDurations.perItem(), (QHash<int64_t, double>{{1, 5400}}));
    EXPECT_DOUBLE_EQ(result.projectDurations.total(), 9000);

    input = fixture();
    input.filterAllowsTaskActivities = false;
    result = TimeGroupedActivityList::compute(input);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 14), 1800 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.productivityPerHourOfDay, 14), 1.0);
    EXPECT_EQ(result.projectDurations.perItem(), (QHash<int64_t, double>{{1, 5400}}));
    EXPECT_EQ(result.projectDurations.unassigned(), 3600);
}

TEST(TimeGroupedActivityListTest, ScoreCountsUnassignedAndUnscoredTimeInTheWhole)
{
    // An hour of project 1 (score 1) on Monday 9:00 beside an hour of something else.
    struct Case {
        const char* name;
        std::optional<int64_t> other;
        bool withProjects;
        double score;
    };
    const Case cases[] = {
        {"unassigned", std::nullopt, true, 0.5},
        {"a project the holder lacks", 3, true, 0.5},
        {"a scored project", 2, true, 0.25},
        {"no projects at all", 2, false, 0},
    };
    for (const Case& c : cases) {
        auto input = fixture();
        input.filteredTaskActivities = tasks({});
        input.filteredAppActivities =
            apps({activity(at(4, 9), at(4, 9, 30), 1), activity(at(4, 9, 30), at(4, 10), c.other)});
        if (!c.withProjects) input.projects = nullptr;
        const auto result = TimeGroupedActivityList::compute(input);
        EXPECT_DOUBLE_EQ(*value(result.productivityPerHourOfDay, 9), c.score) << c.name;
        EXPECT_DOUBLE_EQ(*value(result.productivityPerDayOfWeek, 1), c.score) << c.name;
        const auto units = TimeUnitGroupedActivityList::compute({input, TimeGroupingMode::day, {}});
        EXPECT_DOUBLE_EQ(*units.productivityScore.data()->groups[0].value, c.score) << c.name;
    }
}

TEST(TimeGroupedActivityListTest, HourShiftMovesNightToThePreviousDay)
{
    auto input = fixture();
    input.hourShift = 4;
    input.dateRange = {at(4, 4), at(7, 4)};
    input.filteredTaskActivities = tasks({});
    input.filteredAppActivities = apps({activity(at(5, 2), at(5, 3), 1)}); // Tuesday 2:00
    const auto result = TimeGroupedActivityList::compute(input);
    EXPECT_DOUBLE_EQ(*value(result.timePerDayOfWeek, 1), 3600);
    EXPECT_DOUBLE_EQ(*value(result.timePerDayOfWeek, 2), 0);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 2), 1200);
}

TEST(TimeGroupedActivityListTest, RepeatedHourOfTheAutumnChange)
{
    const auto local = [](int d, int h) {
        return ZelmorDatabase::referenceSecondsFromDateTime(
            QDateTime(QDate(2026, 10, d), QTime(h, 0), berlin));
    };
    auto input = fixture();
    input.dateRange = {local(24, 0), local(26, 0)};
    input.filteredTaskActivities = tasks({});
    // Five hours by the clock's 0:00 to 4:00 on 25 October, and Saturday noon to 13:00.
    input.filteredAppActivities =
        apps({activity(local(25, 0), local(25, 4), 1), activity(local(24, 12), local(24, 13), 1)});
    const auto result = TimeGroupedActivityList::compute(input);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 1), 3600 / 2.0);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 2), 7200 / 2.0);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 3), 3600 / 2.0);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 12), 3600 / 2.0);
    EXPECT_DOUBLE_EQ(*value(result.timePerDayOfWeek, 7), 5 * 3600);
    EXPECT_DOUBLE_EQ(*value(result.timePerDayOfWeek, 6), 3600);
}

TEST(TimeGroupedActivityListTest, EmptyRangeOrNoTimeGivesTheMessage)
{
    auto input = fixture();
    input.dateRange = {at(4, 0), at(4, 0)};
    EXPECT_TRUE(TimeGroupedActivityList::compute(input).timePerHourOfDay.messageText());
    input = fixture();
    input.filteredAppActivities = apps({});
    input.filteredTaskActivities = nullptr;
    const auto result = TimeGroupedActivityList::compute(input);
    EXPECT_TRUE(result.timePerDayOfWeek.messageText());
    EXPECT_TRUE(result.productivityPerHourOfDay.messageText());
    EXPECT_EQ(result.projectDurations.total(), 0);
}

TEST(TimeUnitGroupedActivityListTest, UnitsStacksAndScores)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TimeUnitGroupedActivityList::Input input{fixture(), TimeGroupingMode::day, {{1, 2}}};
    const auto result = TimeUnitGroupedActivityList::compute(input);

    const auto* time = result.groupedTime.data();
    ASSERT_TRUE(time);
    ASSERT_EQ(time->groups.size(), 3u);
    for (const auto& day : time->groups)
        EXPECT_DOUBLE_EQ(*day.value, 3600);
    EXPECT_DOUBLE_EQ(*time->total, 10800);
    EXPECT_DOUBLE_EQ(*time->averagePerUnit, 3600);

    // Project 1 is hidden in the collapsed project 2.
    const auto* projects = result.timePerProject.data();
    ASSERT_TRUE(projects);
    using Durations = TimeUnitGroupedActivityList::Stacks::Durations;
    const ZelmorDatabase::ItemDurations::Item unassigned = ZelmorDatabase::ItemDurations::Unassigned{};
    EXPECT_EQ((*projects)[0].durations, (Durations{{int64_t(2), 3600}}));
    EXPECT_EQ((*projects)[1].durations, (Durations{{unassigned, 3600}}));
    EXPECT_EQ((*projects)[2].durations, (Durations{{int64_t(2), 3600}}));
    EXPECT_DOUBLE_EQ((*projects)[2].total, 3600);

    // The entry's hour belongs to no application.
    const auto* applications = result.timePerApplication.data();
    ASSERT_TRUE(applications);
    EXPECT_EQ((*applications)[0].durations, (Durations{{int64_t(7), 3600}}));
    EXPECT_EQ((*applications)[2].durations, (Durations{{unassigned, 3600}}));

    // Scores read the projects themselves, not the collapsed ones.
    const auto* scores = result.productivityScore.data();
    ASSERT_TRUE(scores);
    EXPECT_DOUBLE_EQ(*(*scores).groups[0].value, 1);
    EXPECT_DOUBLE_EQ(*(*scores).groups[1].value, 0);
    EXPECT_DOUBLE_EQ(*(*scores).groups[2].value, -0.5);

    input.timeGroupingMode = TimeGroupingMode::week;
    const auto weeks = TimeUnitGroupedActivityList::compute(input);
    ASSERT_EQ(weeks.productivityScore.data()->groups.size(), 1u);
    EXPECT_DOUBLE_EQ(*weeks.productivityScore.data()->groups[0].value, (3600 - 1800) / 10800.0);

    input.timeGroupingMode = TimeGroupingMode::hour;
    const auto hours = TimeUnitGroupedActivityList::compute(input);
    ASSERT_EQ(hours.productivityScore.data()->groups.size(), 72u);
    EXPECT_FALSE(hours.productivityScore.data()->groups[0].value);
    EXPECT_DOUBLE_EQ(*hours.groupedTime.data()->groups[9].value, 1800);
    EXPECT_DOUBLE_EQ(*hours.groupedTime.data()->averagePerUnit, 10800 / 72.0);

    input.activities.filteredAppActivities = apps({});
    input.activities.filteredTaskActivities = tasks({});
    const auto none = TimeUnitGroupedActivityList::compute(input);
    EXPECT_TRUE(none.groupedTime.messageText());
    EXPECT_TRUE(none.timePerProject.messageText());
    EXPECT_TRUE(none.timePerApplication.messageText());
}

// The streams of the two lists, fed by relays; the work runs on `work`, delivery on
// `main` (both virtual time).
// What prepare reads: the system's zone.
const QTimeZone local = QTimeZone::systemTimeZone();

class GroupedListsStreamsTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::rx::VirtualTimeScheduler> work =
        std::make_shared<platform::rx::VirtualTimeScheduler>();
    std::shared_ptr<platform::rx::VirtualTimeScheduler> main =
        std::make_shared<platform::rx::VirtualTimeScheduler>();
    platform::rx::ScopedMainScheduler scopedMain{main};

    platform::rx::BehaviorRelay<ZelmorDatabase::DateRangeHolder> range{fixture(local).dateRange};
    platform::rx::BehaviorRelay<TimeGroupedActivityList::Projects> projectsRelay{projects()};
    platform::rx::BehaviorRelay<std::vector<AppActivityWithStrings>> appsRelay{
        *fixture(local).filteredAppActivities};
    platform::rx::BehaviorRelay<std::vector<TaskActivity>> tasksRelay{*fixture(local).filteredTaskActivities};
    platform::rx::BehaviorRelay<bool> allowsEntries{true};
    platform::rx::BehaviorRelay<qint64> hourShift{0};
    platform::rx::BehaviorRelay<bool> includeEntries{true};
    platform::rx::BehaviorRelay<TimeGroupingMode> mode{TimeGroupingMode::day};
    platform::rx::BehaviorRelay<TimeUnitGroupedActivityList::CollapsedProjectsMap> collapsed{{}};

    TimeGroupedActivityList grouped;
    TimeUnitGroupedActivityList units;
    std::vector<TimeGroupedActivityList::Holder> hours;
    std::vector<ZelmorDatabase::ItemDurations> durations;
    std::vector<GraphDataHolder<TimeGrouper>> time;
    platform::rx::DisposeBag bag;

    void SetUp() override
    {
        grouped.prepare(range.asObservable(), projectsRelay.asObservable(), appsRelay.asObservable(),
                        tasksRelay.asObservable(), allowsEntries.asObservable(), hourShift.asObservable(),
                        includeEntries.asObservable(), work);
        units.prepare(grouped, range.asObservable(), mode.asObservable(), projectsRelay.asObservable(),
                      allowsEntries.asObservable(), hourShift.asObservable(), includeEntries.asObservable(),
                      collapsed.asObservable(), work);
        bag.insert(grouped.timePerHourOfDay().subscribe(
            [this](const TimeGroupedActivityList::Holder& h) { hours.push_back(h); }));
        bag.insert(grouped.projectDurations().subscribe(
            [this](const ZelmorDatabase::ItemDurations& d) { durations.push_back(d); }));
        bag.insert(units.groupedTime().subscribe(
            [this](const GraphDataHolder<TimeGrouper>& t) { time.push_back(t); }));
    }
};

TEST_F(GroupedListsStreamsTest, ResultsArriveOnMainAfterAQueueRun)
{
    // One computation per list waits on the queue; nothing is delivered yet.
    EXPECT_EQ(work->pendingCount(), 2u);
    main->run();
    EXPECT_TRUE(hours.empty());
    work->run();
    EXPECT_TRUE(hours.empty());
    main->run();
    ASSERT_EQ(hours.size(), 1u);
    ASSERT_EQ(durations.size(), 1u);
    ASSERT_EQ(time.size(), 1u);
    EXPECT_DOUBLE_EQ(*value(hours[0], 9), 5400 / 3.0);
    EXPECT_DOUBLE_EQ(durations[0].total(), 10800);
    EXPECT_DOUBLE_EQ(*time[0].data()->total, 10800);

    // A changed preference recomputes the lists that read it.
    includeEntries.accept(false);
    work->run();
    main->run();
    EXPECT_EQ(hours.size(), 2u);
    EXPECT_EQ(time.size(), 2u);
}

TEST_F(GroupedListsStreamsTest, NewestInputWins)
{
    work->run();
    main->run();
    hours.clear();
    time.clear();

    // Queued work for superseded ranges is cancelled: one computation per list is left.
    range.accept({at(4, 0, 0, local), at(5, 0, 0, local)});
    range.accept({at(5, 0, 0, local), at(6, 0, 0, local)});
    range.accept({at(4, 4, 0, local), at(6, 4, 0, local)});
    EXPECT_EQ(work->pendingCount(), 2u);
    // Work that has run but not been delivered is dropped when a newer input comes.
    work->run();
    mode.accept(TimeGroupingMode::hour);
    hourShift.accept(4);
    work->run();
    main->run();
    ASSERT_EQ(hours.size(), 1u);
    ASSERT_EQ(time.size(), 1u);
    EXPECT_EQ(hours[0].grouper.hourShift(), 4);
    EXPECT_EQ(time[0].grouper.mode(), TimeGroupingMode::hour);
    EXPECT_EQ(time[0].data()->groups.size(), 48u);
    // Monday 9:30-10:30 and Tuesday 9:00-10:00 of two days that start at 4:00.
    EXPECT_DOUBLE_EQ(*value(hours[0], 9), 5400 / 2.0);
}

TEST_F(GroupedListsStreamsTest, CollapsedMapRestacksWithoutTouchingTheOtherList)
{
    std::vector<TimeUnitGroupedActivityList::Stacks> stacks;
    bag.insert(units.timePerProject().subscribe(
        [&](const TimeUnitGroupedActivityList::Stacks& s) { stacks.push_back(s); }));
    work->run();
    main->run();
    collapsed.accept({{1, 2}});
    EXPECT_EQ(work->pendingCount(), 1u);
    work->run();
    main->run();
    ASSERT_EQ(stacks.size(), 2u);
    using Durations = TimeUnitGroupedActivityList::Stacks::Durations;
    EXPECT_EQ(stacks[0].data()->front().durations, (Durations{{int64_t(1), 3600}}));
    EXPECT_EQ(stacks[1].data()->front().durations, (Durations{{int64_t(2), 3600}}));
    EXPECT_EQ(hours.size(), 1u);
}

// Shaped like the activity list's filtered holders: the shown activities.
struct ShownActivities {
    std::vector<AppActivityWithStrings> elements;
    const std::vector<AppActivityWithStrings>& effectiveElements() const { return elements; }
};

TEST(GroupedListsQueueTest, ComputesOnTheWindowQueueAndDeliversOnTheMainThread)
{
    platform::OperationQueue queue;
    platform::rx::BehaviorRelay<ZelmorDatabase::DateRangeHolder> range{fixture(local).dateRange};
    TimeGroupedActivityList grouped;
    grouped.prepare(range.asObservable(), platform::rx::just(projects()),
                    platform::rx::just(ShownActivities{*fixture(local).filteredAppActivities}),
                    platform::rx::just(*fixture(local).filteredTaskActivities), platform::rx::just(true),
                    platform::rx::just(qint64(0)), platform::rx::just(true), &queue);
    std::vector<QThread*> threads;
    std::vector<double> totals;
    platform::rx::DisposeBag bag;
    bag.insert(grouped.projectDurations().subscribe([&](const ZelmorDatabase::ItemDurations& d) {
        threads.push_back(QThread::currentThread());
        totals.push_back(d.total());
    }));
    queue.waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_DOUBLE_EQ(totals[0], 10800);
    EXPECT_EQ(threads[0], QCoreApplication::instance()->thread());
}

} // namespace
