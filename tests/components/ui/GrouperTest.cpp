#include "components/database/ReferenceDate.h"
#include "components/ui/DateComponentGrouper.h"
#include "components/ui/GraphDataHolder.h"
#include "components/ui/TimeGrouper.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace ZelmorUI;
using ZelmorDatabase::DateRangeHolder;

namespace {

const QTimeZone berlin("Europe/Berlin");

double at(int y, int m, int d, int h = 0, int min = 0)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(QDateTime(QDate(y, m, d), QTime(h, min), berlin));
}

class GrouperTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

std::vector<double> lengthsInHours(const std::vector<Group>& groups)
{
    std::vector<double> hours;
    for (const Group& g : groups)
        hours.push_back(g.dateRange->duration() / 3600);
    return hours;
}

void expectConsecutive(const std::vector<Group>& groups)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].index, int(i));
        if (i > 0) {
            EXPECT_EQ(groups[i].dateRange->startDate, groups[i - 1].dateRange->endDate);
        }
    }
}

TEST_F(GrouperTest, DaysAcrossDaylightSavingChanges)
{
    struct Case {
        const char* name;
        int hourShift;
        DateRangeHolder range;
        std::vector<double> hours;
        double firstStart;
    } const cases[] = {
        // 29 March 2026 lasts 23 hours in Berlin, 25 October 25 hours.
        {"spring", 0, {at(2026, 3, 28), at(2026, 3, 31)}, {24, 23, 24}, at(2026, 3, 28)},
        {"autumn", 0, {at(2026, 10, 24), at(2026, 10, 27)}, {24, 25, 24}, at(2026, 10, 24)},
        // With days starting at 4:00 the change at 2:00 on the 29th falls in the 28th's day.
        {"spring shifted", 4, {at(2026, 3, 28, 4), at(2026, 3, 31, 4)}, {23, 24, 24}, at(2026, 3, 28, 4)},
        // A range starting at 2:00 belongs to the previous day when days start at 4:00.
        {"before shift", 4, {at(2026, 3, 29, 3), at(2026, 3, 29, 5)}, {23, 24}, at(2026, 3, 28, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeGrouper grouper(TimeGroupingMode::day, c.hourShift, Qt::Monday, berlin);
        const std::vector<Group> groups = grouper.groups(c.range);
        EXPECT_EQ(lengthsInHours(groups), c.hours);
        ASSERT_FALSE(groups.empty());
        EXPECT_EQ(groups.front().dateRange->startDate, c.firstStart);
        expectConsecutive(groups);
    }
}

TEST_F(GrouperTest, HoursOfChangingDays)
{
    const TimeGrouper grouper(TimeGroupingMode::hour, 0, Qt::Monday, berlin);
    EXPECT_EQ(grouper.groups({at(2026, 3, 29), at(2026, 3, 30)}).size(), 23u);
    const std::vector<Group> autumn = grouper.groups({at(2026, 10, 25), at(2026, 10, 26)});
    ASSERT_EQ(autumn.size(), 25u);
    expectConsecutive(autumn);
    // The repeated hour is labelled twice.
    EXPECT_EQ(autumn[2].shortTitle, autumn[3].shortTitle);
    EXPECT_EQ(autumn[2].shortTitle, QStringLiteral("2 AM"));
    // A range that starts mid-hour starts its first group on the hour.
    EXPECT_EQ(grouper.groups({at(2026, 5, 4, 9, 30), at(2026, 5, 4, 11)}).front().dateRange->startDate,
              at(2026, 5, 4, 9));
}

TEST_F(GrouperTest, WeeksStartOnTheFirstWeekday)
{
    // Wednesday 14 October to Wednesday 28 October 2026, across the autumn change.
    const DateRangeHolder range{at(2026, 10, 14), at(2026, 10, 28)};
    struct Case {
        Qt::DayOfWeek first;
        int hourShift;
        double firstStart;
        std::size_t count;
    } const cases[] = {
        {Qt::Monday, 0, at(2026, 10, 12), 3},
        {Qt::Sunday, 0, at(2026, 10, 11), 3},
        {Qt::Monday, 4, at(2026, 10, 12, 4), 3},
        {Qt::Wednesday, 0, at(2026, 10, 14), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.first) * 100 + c.hourShift);
        const TimeGrouper grouper(TimeGroupingMode::week, c.hourShift, c.first, berlin);
        const std::vector<Group> groups = grouper.groups(range);
        ASSERT_EQ(groups.size(), c.count);
        EXPECT_EQ(groups.front().dateRange->startDate, c.firstStart);
        expectConsecutive(groups);
        // The week with 25 October has one hour more.
        double longest = 0;
        for (const Group& g : groups)
            longest = std::max(longest, g.dateRange->duration());
        EXPECT_EQ(longest, 7 * 86400 + 3600.0);
    }
}

TEST_F(GrouperTest, MonthsAndYears)
{
    const TimeGrouper months(TimeGroupingMode::month, 4, Qt::Monday, berlin);
    const std::vector<Group> groups = months.groups({at(2026, 1, 15), at(2026, 4, 2)});
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].dateRange->startDate, at(2026, 1, 1, 4));
    EXPECT_EQ(groups[2].dateRange->startDate, at(2026, 3, 1, 4));
    EXPECT_EQ(groups[2].dateRange->duration(), 31 * 86400 - 3600.0); // March loses an hour
    EXPECT_EQ(groups[1].shortTitle, QStringLiteral("Feb"));
    EXPECT_EQ(groups[1].longTitle, QStringLiteral("February 2026"));
    // New year's night before 4:00 still belongs to the old year.
    const TimeGrouper years(TimeGroupingMode::year, 4, Qt::Monday, berlin);
    const std::vector<Group> y = years.groups({at(2027, 1, 1, 2), at(2027, 1, 1, 3)});
    ASSERT_EQ(y.size(), 1u);
    EXPECT_EQ(y[0].shortTitle, QStringLiteral("2026"));
}

TEST_F(GrouperTest, EmptyAndUnreadableRanges)
{
    const TimeGrouper grouper(TimeGroupingMode::day, 0, Qt::Monday, berlin);
    EXPECT_TRUE(grouper.groups({at(2026, 5, 4), at(2026, 5, 4)}).empty());
    EXPECT_TRUE(grouper.groups({at(2026, 5, 5), at(2026, 5, 4)}).empty());
    EXPECT_TRUE(grouper.groups({std::nan(""), at(2026, 5, 4)}).empty());
    EXPECT_TRUE(grouper.groups({-1e300, 1e300}).empty());
}

TEST_F(GrouperTest, IndexOfGroup)
{
    const TimeGrouper grouper(TimeGroupingMode::day, 4, Qt::Monday, berlin);
    const std::vector<Group> groups = grouper.groups({at(2026, 5, 4, 4), at(2026, 5, 7, 4)});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(TimeGrouper::indexOfGroup(groups, at(2026, 5, 4, 4)), 0u);
    EXPECT_EQ(TimeGrouper::indexOfGroup(groups, at(2026, 5, 5, 3, 59)), 0u);
    EXPECT_EQ(TimeGrouper::indexOfGroup(groups, at(2026, 5, 5, 4)), 1u);
    EXPECT_EQ(TimeGrouper::indexOfGroup(groups, at(2026, 5, 4, 3)), std::nullopt);
    EXPECT_EQ(TimeGrouper::indexOfGroup(groups, at(2026, 5, 7, 4)), std::nullopt);
}

TEST_F(GrouperTest, DateComponents)
{
    const DateComponentGrouper hours(DateComponentGroupingMode::hourOfDay, 4, Qt::Monday, berlin, false);
    const std::vector<Group> h = hours.groups();
    ASSERT_EQ(h.size(), 24u);
    EXPECT_EQ(h[13].index, 13);
    EXPECT_EQ(h[13].shortTitle, QStringLiteral("13"));
    EXPECT_EQ(h[13].longTitle, QStringLiteral("13:00"));
    EXPECT_EQ(hours.component(at(2026, 5, 4, 2, 30)), 2);

    struct Case {
        Qt::DayOfWeek first;
        int hourShift;
        double moment;
        int weekday;
        int position;
    } const cases[] = {
        // Monday 4 May 2026.
        {Qt::Monday, 0, at(2026, 5, 4, 2), 1, 0}, {Qt::Sunday, 0, at(2026, 5, 4, 2), 1, 1},
        {Qt::Monday, 4, at(2026, 5, 4, 2), 7, 6}, // still Sunday's day
        {Qt::Sunday, 4, at(2026, 5, 4, 2), 7, 0}, {Qt::Monday, 4, at(2026, 5, 4, 4), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.first) * 100 + c.hourShift);
        const DateComponentGrouper days(DateComponentGroupingMode::dayOfWeek, c.hourShift, c.first, berlin);
        EXPECT_EQ(days.component(c.moment), c.weekday);
        EXPECT_EQ(days.position(c.weekday), c.position);
        const std::vector<Group> groups = days.groups();
        ASSERT_EQ(groups.size(), 7u);
        EXPECT_EQ(groups[std::size_t(c.position)].index, c.weekday);
        EXPECT_EQ(groups.front().index, int(c.first));
    }
    const DateComponentGrouper sundayFirst(DateComponentGroupingMode::dayOfWeek, 0, Qt::Sunday, berlin);
    EXPECT_EQ(sundayFirst.groups().front().shortTitle, QStringLiteral("Sun"));
    EXPECT_EQ(sundayFirst.groups().back().longTitle, QStringLiteral("Saturday"));
    EXPECT_EQ(sundayFirst.position(0), -1);
}

TEST_F(GrouperTest, HolderContents)
{
    const DateComponentGrouper grouper(DateComponentGroupingMode::hourOfDay);
    const auto empty = GraphDataHolder<DateComponentGrouper>::message(grouper, QStringLiteral("No Data"));
    ASSERT_TRUE(empty.messageText());
    EXPECT_FALSE(empty.data());
    GraphDataHolder<DateComponentGrouper> full{grouper, {}};
    full.contents = GraphDataHolder<DateComponentGrouper>::Data{{{grouper.groups()[0], 60.0}}, 60.0, 60.0};
    ASSERT_TRUE(full.data());
    EXPECT_EQ(full.data()->groups.front().value, 60.0);
}

} // namespace
