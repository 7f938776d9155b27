#include "components/ui/TimeGroupedActivityList.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/TimeUnitGroupedActivityList.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace ZelmorUI;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::TaskActivity;

namespace {

const QTimeZone berlin("Europe/Berlin");

double at(int d, int h, int min = 0)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(QDateTime(QDate(2026, 5, d), QTime(h, min), berlin));
}

AppActivity activity(double start, double end, std::optional<int64_t> project)
{
    AppActivity a;
    a.startDate = start;
    a.endDate = end;
    a.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    a.projectID = project;
    return a;
}

// Monday 4 to Thursday 7 May 2026: three days. Project 1 scores 1, project 2 -0.5.
// Monday 9:30-10:30 in project 1; Tuesday 9:00-10:00 unassigned; Wednesday an entry
// 14:00-15:00 in project 2 with half an hour of project 1 recorded under it.
TimeGroupedActivityList::Input fixture()
{
    TimeGroupedActivityList::Input input;
    input.dateRange = {at(4, 0), at(7, 0)};
    ZelmorDatabase::Project one, two;
    one.id = 1;
    one.productivityScore = 1;
    two.id = 2;
    two.productivityScore = -0.5;
    input.projects = {{1, one}, {2, two}};
    input.filteredAppActivities = {
        activity(at(4, 9, 30), at(4, 10, 30), 1), activity(at(5, 9), at(5, 10), std::nullopt),
        activity(at(6, 14, 15), at(6, 14, 45), 1), activity(std::nan(""), at(6, 1), 1)};
    TaskActivity entry;
    entry.startDate = at(6, 14);
    entry.endDate = at(6, 15);
    entry.projectID = 2;
    input.filteredTaskActivities = {entry};
    input.timeZone = berlin;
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
    const std::map<std::optional<int64_t>, double> projects{{std::nullopt, 3600}, {1, 3600}, {2, 3600}};
    EXPECT_EQ(result.projectDurations, projects);
}

TEST(TimeGroupedActivityListTest, EntriesByTheTwoFlags)
{
    auto input = fixture();
    input.includeTaskActivitiesInProductivityScore = false;
    auto result = TimeGroupedActivityList::compute(input);
    // Time still holds the entry; the score reads what was recorded under it.
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 14), 3600 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.productivityPerHourOfDay, 14), 1.0);

    input = fixture();
    input.filterAllowsTaskActivities = false;
    result = TimeGroupedActivityList::compute(input);
    EXPECT_DOUBLE_EQ(*value(result.timePerHourOfDay, 14), 1800 / 3.0);
    EXPECT_DOUBLE_EQ(*value(result.productivityPerHourOfDay, 14), 1.0);
    const std::map<std::optional<int64_t>, double> projects{{std::nullopt, 3600}, {1, 5400}};
    EXPECT_EQ(result.projectDurations, projects);
}

TEST(TimeGroupedActivityListTest, HourShiftMovesNightToThePreviousDay)
{
    auto input = fixture();
    input.hourShift = 4;
    input.dateRange = {at(4, 4), at(7, 4)};
    input.filteredTaskActivities.clear();
    input.filteredAppActivities = {activity(at(5, 2), at(5, 3), 1)}; // Tuesday 2:00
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
    input.filteredTaskActivities.clear();
    // Five hours by the clock's 0:00 to 4:00 on 25 October, and Saturday noon to 13:00.
    input.filteredAppActivities = {activity(local(25, 0), local(25, 4), 1),
                                   activity(local(24, 12), local(24, 13), 1)};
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
    input.filteredAppActivities.clear();
    input.filteredTaskActivities.clear();
    const auto result = TimeGroupedActivityList::compute(input);
    EXPECT_TRUE(result.timePerDayOfWeek.messageText());
    EXPECT_TRUE(result.productivityPerHourOfDay.messageText());
}

TEST(TimeUnitGroupedActivityListTest, UnitsStacksAndScores)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TimeUnitGroupedActivityList::Input input{
        fixture(), TimeGroupingMode::day, {{1, 2}}, {{QStringLiteral("org.gnome.TextEditor"), 7u}}};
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
    using P = std::map<TimeUnitGroupedActivityList::ProjectItem, double>;
    EXPECT_EQ((*projects)[0].durations, (P{{2, 3600}}));
    EXPECT_EQ((*projects)[1].durations, (P{{std::nullopt, 3600}}));
    EXPECT_EQ((*projects)[2].durations, (P{{2, 3600}}));
    EXPECT_DOUBLE_EQ((*projects)[2].total, 3600);

    // The entry's hour belongs to no application.
    const auto* apps = result.timePerApplication.data();
    ASSERT_TRUE(apps);
    using A = std::map<TimeUnitGroupedActivityList::ApplicationItem, double>;
    EXPECT_EQ((*apps)[0].durations, (A{{7u, 3600}}));
    EXPECT_EQ((*apps)[2].durations, (A{{std::nullopt, 3600}}));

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

    input.activities.filteredAppActivities.clear();
    input.activities.filteredTaskActivities.clear();
    const auto none = TimeUnitGroupedActivityList::compute(input);
    EXPECT_TRUE(none.groupedTime.messageText());
    EXPECT_TRUE(none.timePerProject.messageText());
    EXPECT_TRUE(none.timePerApplication.messageText());
}

} // namespace
