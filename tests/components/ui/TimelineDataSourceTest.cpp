#include "components/ui/TimelineDataSource.h"

#include "components/ui/ActivityMerger.h"
#include "components/ui/EmptyTimelineExplainerView.h"
#include "platform/foundation/OperationQueue.h"

#include "tests/components/ui/TimelineInputRelays.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <atomic>

using namespace ZelmorUI;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;
using Recommendation = TimelineEventAligner::WidthRecommendation;

namespace {

constexpr double kDay = zelmor::test::TimelineInputRelays::kDay;
constexpr DateRangeHolder dayOne = zelmor::test::TimelineInputRelays::kDayOne;
const DateRangeHolder dayTwo{dayOne.endDate, dayOne.endDate + kDay};

AppActivity app(int64_t id, double from, double to, std::optional<int64_t> project = std::nullopt,
                QString title = QStringLiteral("Editor"))
{
    AppActivity activity;
    activity.id = id;
    activity.startDate = dayOne.startDate + from;
    activity.endDate = dayOne.startDate + to;
    activity.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    activity.windowTitle = title;
    activity.projectID = project;
    return activity;
}

class CountingCalendar : public CalendarEventSource {
public:
    mutable std::atomic<int> asked = 0;
    bool isAvailable() const override { return true; }
    std::vector<CalendarEvent> events(const DateRangeHolder& range) const override
    {
        ++asked;
        return {{QStringLiteral("standup"),
                 {range.startDate + 3600, range.startDate + 5400},
                 QStringLiteral("Standup")}};
    }
};

// The data source over relays the test sets, on a real queue.
class TimelineDataSourceTest : public testing::Test {
protected:
    zelmor::test::TimelineInputRelays relays;
    BehaviorRelay<DateRangeHolder>& range = relays.range;
    BehaviorRelay<std::vector<AppActivity>>& apps = relays.apps;
    BehaviorRelay<std::vector<TaskActivity>>& tasks = relays.tasks;
    BehaviorRelay<Orientation>& orientation = relays.orientation;
    BehaviorRelay<bool>& active = relays.active;
    BehaviorRelay<bool>& layoutSupports = relays.layoutSupports;
    BehaviorRelay<std::optional<QString>>& search = relays.search;
    BehaviorRelay<std::optional<std::vector<int64_t>>>& projects = relays.projects;
    BehaviorRelay<double>& primaryDimension = relays.primaryDimension;
    BehaviorRelay<Recommendation>& width = relays.width;
    std::shared_ptr<CountingCalendar> calendar = std::make_shared<CountingCalendar>();
    platform::OperationQueue queue;
    TimelineDataSource source;
    std::vector<std::optional<TimelineDataSource::CompleteTimeline>> values;
    platform::rx::DisposeBag bag;

    void SetUp() override
    {
        active.accept(false);
        source.prepare(relays.inputs(calendar, &queue));
        bag.insert(source.completeTimeline().asObservable().subscribe(
            [this](const std::optional<TimelineDataSource::CompleteTimeline>& v) { values.push_back(v); }));
    }

    void settle()
    {
        queue.waitUntilAllOperationsAreFinished();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    const TimelineDataSource::Timeline& timeline(TimelineDataSource::TimelineKind kind) const
    {
        for (int i = 0; i < source.numberOfTimelines(); ++i)
            if (source.timelineAtIndex(i)->kind == kind) return *source.timelineAtIndex(i);
        throw std::runtime_error("no such timeline");
    }
};

TEST_F(TimelineDataSourceTest, WhileInactiveNothingIsComputedAndTheRelayTellsWhetherTheRangeHasActivities)
{
    settle();
    EXPECT_EQ(source.completeTimeline().value(), std::nullopt);
    apps.accept({app(1, 0, 600)});
    settle();
    const auto light = source.completeTimeline().value();
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->isLight);
    EXPECT_EQ(light->dateRange, dayOne);
    EXPECT_TRUE(light->timelines.empty());
    // A range the activities do not reach has nothing to explain.
    range.accept(dayTwo);
    settle();
    EXPECT_EQ(source.completeTimeline().value(), std::nullopt);
    // A page that may not show the timeline keeps it inactive, too.
    range.accept(dayOne);
    layoutSupports.accept(false);
    active.accept(true);
    settle();
    EXPECT_EQ(calendar->asked, 0);
    EXPECT_TRUE(source.completeTimeline().value()->isLight);
    EXPECT_TRUE(source.allAppActivitiesMergedTimeline().empty());

    layoutSupports.accept(true);
    settle();
    ASSERT_TRUE(source.completeTimeline().value());
    EXPECT_FALSE(source.completeTimeline().value()->isLight);
    EXPECT_EQ(calendar->asked, 1);
}

TEST_F(TimelineDataSourceTest, ANewRangeKeepsTheOldTimelineUntilTheNewOneIsReady)
{
    active.accept(true);
    apps.accept({app(2, 7200, 9000), app(1, 0, 600)});
    settle();
    ASSERT_TRUE(source.completeTimeline().value());
    EXPECT_EQ(source.completeTimeline().value()->dateRange, dayOne);
    // Merged in order of their start.
    const auto merged = source.allAppActivitiesMergedTimeline();
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].id, 1);

    values.clear();
    range.accept(dayTwo);
    EXPECT_EQ(source.completeTimeline().value()->dateRange, dayOne);
    settle();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back()->dateRange, dayTwo);
    // Only the value built last arrives: no timeline for a range already left.
    for (const auto& value : values)
        EXPECT_EQ(value->dateRange, dayTwo);
}

TEST_F(TimelineDataSourceTest, TimelinesAndTheirDimensionsFollowTheOrientation)
{
    active.accept(true);
    // Two overlapping activities need two rows; the third fits the first row again.
    apps.accept({app(1, 0, 3600), app(2, 1800, 5400), app(3, 3600, 7200)});
    TaskActivity task;
    task.id = 9;
    task.startDate = dayOne.startDate + 600;
    task.endDate = dayOne.startDate + 1200;
    tasks.accept({task});
    settle();
    ASSERT_EQ(source.numberOfTimelines(), 3); // time entries, applications, calendar
    const auto& appsTimeline = timeline(TimelineDataSource::TimelineKind::appActivities);
    EXPECT_EQ(appsTimeline.dimensions, (TimelineDataSource::DimensionConfiguration{
                                           2, TimelineDataSource::kHorizontalRowExtent,
                                           TimelineDataSource::kMargin, TimelineDataSource::kSpacing}));
    EXPECT_EQ(appsTimeline.elements[2].row, 0);
    EXPECT_EQ(timeline(TimelineDataSource::TimelineKind::taskActivities).dimensions.rows, 1);
    EXPECT_EQ(source.completeTimeline().value()->orientation, Orientation::horizontal);

    width.accept({400, 520});
    orientation.accept(Orientation::vertical);
    settle();
    const auto complete = source.completeTimeline().value();
    EXPECT_EQ(complete->orientation, Orientation::vertical);
    // 4 rows and 3 timelines: (400 - 3 * 8 - 3 * 2) / 4 = 92 points each.
    EXPECT_EQ(timeline(TimelineDataSource::TimelineKind::appActivities).dimensions.extent, 92);
    // Narrow recommendations never squeeze rows below the minimum.
    width.accept({60, 80});
    settle();
    EXPECT_EQ(timeline(TimelineDataSource::TimelineKind::appActivities).dimensions.extent,
              TimelineDataSource::kVerticalMinimumRowExtent);
}

TEST_F(TimelineDataSourceTest, SearchAndProjectSelectionDimWhatTheyExclude)
{
    active.accept(true);
    apps.accept({app(1, 0, 600, 5, "Quarterly report"), app(2, 600, 1200, 6, "Mail")});
    search.accept(QStringLiteral("report"));
    settle();
    const auto& elements = timeline(TimelineDataSource::TimelineKind::appActivities).elements;
    EXPECT_FALSE(elements[0].dimmed);
    EXPECT_TRUE(elements[1].dimmed);
    search.accept(std::nullopt);
    projects.accept(std::vector<int64_t>{6});
    settle();
    const auto& byProject = timeline(TimelineDataSource::TimelineKind::appActivities).elements;
    EXPECT_TRUE(byProject[0].dimmed);
    EXPECT_FALSE(byProject[1].dimmed);
}

TEST_F(TimelineDataSourceTest, PlannedEntriesAreDrawnWithTheTimeEntriesAndThePickDistanceFollowsTheZoom)
{
    active.accept(true);
    platform::rx::PublishSubject<std::vector<DateRangeHolder>> previews;
    source.connectBatchCreateTaskPreviewObservable(previews.asObservable());
    previews.onNext({{dayOne.startDate + 100, dayOne.startDate + 200}});
    settle();
    const auto& entries = timeline(TimelineDataSource::TimelineKind::taskActivities).elements;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, TimelineElement::Kind::plannedTaskActivity);

    EXPECT_EQ(source.maximumDistanceForClosestItem(), 0); // no zoom known yet: nothing is picked
    primaryDimension.accept(2400);
    EXPECT_DOUBLE_EQ(source.maximumDistanceForClosestItem(), TimelineDataSource::kPickDistanceInPoints * 36);
    primaryDimension.accept(4800);
    EXPECT_DOUBLE_EQ(source.maximumDistanceForClosestItem(), TimelineDataSource::kPickDistanceInPoints * 18);
}

TEST(ActivityMergerTest, TheProjectHoldingMostOfTheSpanIsGuessedAboveAShare)
{
    struct Case {
        std::vector<AppActivity> activities;
        double span;
        std::optional<int64_t> guess;
    } cases[] = {
        {{app(1, 0, 600, 1), app(2, 600, 1000, 2), app(3, 1000, 1300, 2)}, 1300, 2},
        {{app(1, 0, 300, 1), app(2, 300, 600)}, 3600, std::nullopt}, // 8 % of the span
        {{app(1, 0, 1080, 1)}, 3600, 1},                             // exactly 30 %
        {{app(1, 0, 500, 1), app(2, 500, 1000, 2)}, 1000, 1},        // a tie: the earlier one
        {{app(1, 0, 600)}, 600, std::nullopt},                       // no project at all
        {{app(1, 0, 600, 1)}, 0, std::nullopt},                      // an empty span
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActivityMerger::guessAppropriateProject(c.activities, c.span), c.guess) << c.span;
}

struct RecordingExplainerDelegate : EmptyTimelineExplainerViewDelegate {
    int changes = 0;
    bool hiddenWhenTold = false;
    void explainerPreferenceDidChange() override
    {
        ++changes;
        hiddenWhenTold =
            ZelmorLegacy::MainAppPreferences::sharedInstance().shouldHideHintAboutMissingTimeline();
    }
};

TEST(EmptyTimelineExplainerViewTest, DontShowAgainSetsThePreferenceThenTellsTheDelegate)
{
    EmptyTimelineExplainerView view;
    RecordingExplainerDelegate delegate;
    view.setDelegate(&delegate);
    view.show();
    EXPECT_FALSE(ZelmorLegacy::MainAppPreferences::sharedInstance().shouldHideHintAboutMissingTimeline());
    QTest::mouseClick(view.dontShowAgainButton(), Qt::LeftButton);
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_TRUE(delegate.hiddenWhenTold);
    EXPECT_TRUE(ZelmorLegacy::MainAppPreferences::sharedInstance().shouldHideHintAboutMissingTimeline());
}

} // namespace
