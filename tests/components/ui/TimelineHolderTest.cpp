#include "components/ui/TimelineHolder.h"
#include "components/ui/FilteredTimelineHolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZelmorUI;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

namespace {

AppActivity span(int64_t id, double start, double end)
{
    AppActivity a;
    a.id = id;
    a.startDate = start;
    a.endDate = end;
    return a;
}

std::vector<int64_t> ids(const std::vector<AppActivity>& activities)
{
    std::vector<int64_t> result;
    for (const AppActivity& a : activities)
        result.push_back(a.id);
    return result;
}

} // namespace

TEST(TimelineHolderTest, SortsByStartKeepingTheOrderOfEqualStarts)
{
    const TimelineHolder<AppActivity> holder(
        {span(1, 50, 60), span(2, 10, 20), span(3, 50, 55), span(4, 10, 90)});
    EXPECT_EQ(ids(holder.elements()), (std::vector<int64_t>{2, 4, 1, 3}));
}

// A long element that starts early must still be found by a span that begins
// after later, shorter elements ended.
TEST(TimelineHolderTest, FindsWhatOverlapsASpan)
{
    const TimelineHolder<AppActivity> holder({span(1, 0, 1000), span(2, 10, 20), span(3, 20, 30),
                                              span(4, 30, 30), span(5, 100, 200), span(6, 200, 210)});
    struct Case {
        DateRangeHolder query;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {{20, 30}, {1, 3}},                 // touching ends do not overlap
        {{25, 26}, {1, 3}},                 // inside one element
        {{30, 100}, {1}},                   // between elements, under the long one
        {{150, 250}, {1, 5, 6}},            // the long one, and two later
        {{1000, 2000}, {}},                 // after everything
        {{-10, 0}, {}},                     // before everything
        {{-10, 10000}, {1, 2, 3, 4, 5, 6}}, // an empty element inside the span too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(holder.elementsOverlapping(c.query)), c.expected)
            << c.query.startDate << "–" << c.query.endDate;
        EXPECT_EQ(holder.hasElementsOverlapping(c.query), !c.expected.empty());
    }
    const auto sub = holder.overlapping({150, 250});
    EXPECT_EQ(sub.dateRange(), (DateRangeHolder{150, 250}));
    EXPECT_EQ(holder.elementsStarting(20, 100).size(), 2u);
}

TEST(TimelineHolderTest, RunningTimeEntryReachesEveryLaterSpan)
{
    TaskActivity running;
    running.id = 7;
    running.startDate = 100;
    TaskActivity finished;
    finished.id = 8;
    finished.startDate = 110;
    finished.endDate = 120;
    const TimelineHolder<TaskActivity> holder({running, finished});
    ASSERT_EQ(holder.elementsOverlapping({1e9, 1e9 + 1}).size(), 1u);
    EXPECT_EQ(holder.elementsOverlapping({1e9, 1e9 + 1}).front().id, 7);
}

TEST(TimelineHolderTest, CopiesShareTheirElementsAndCompareByContents)
{
    const TimelineHolder<AppActivity> a({span(1, 0, 10)}, DateRangeHolder{0, 100});
    const TimelineHolder<AppActivity> copy = a;
    EXPECT_EQ(&copy.elements(), &a.elements());
    EXPECT_EQ(a, (TimelineHolder<AppActivity>({span(1, 0, 10)}, DateRangeHolder{0, 100})));
    EXPECT_NE(a, (TimelineHolder<AppActivity>({span(1, 0, 10)}, DateRangeHolder{0, 50})));
}

TEST(TimelineHolderTest, FilteredHolderShowsTheSecondWhenSetElseTheFirst)
{
    FilteredTimelineHolder<AppActivity> filtered;
    EXPECT_FALSE(filtered.hasElements());
    EXPECT_TRUE(filtered.effectiveElements().empty());
    filtered.first = TimelineHolder<AppActivity>({span(1, 0, 10), span(2, 20, 30)});
    EXPECT_EQ(filtered.effectiveElements().size(), 2u);
    filtered.second = filtered.first->overlapping({40, 50});
    EXPECT_FALSE(filtered.hasElements()) << "an empty time selection hides everything";
}

TEST(TimelineHolderTest, UnreadableStartsKeepTheOrderStrict)
{
    std::vector<AppActivity> activities;
    for (int i = 0; i < 200; ++i)
        activities.push_back(span(i, i % 3 == 0 ? std::nan("") : 1000.0 - i, 2000));
    const TimelineHolder<AppActivity> holder(activities);
    EXPECT_TRUE(std::isnan(holder[0].startDate));
    EXPECT_EQ(holder.elementsOverlapping({900, 901}).size(), 67u)
        << "readable starts before 901, none unreadable";
}
