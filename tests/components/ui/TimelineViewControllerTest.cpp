#include "components/ui/TimelineViewController.h"

#include "components/ui/TimelineContainer.h"
#include "components/ui/TimelineView.h"
#include "platform/foundation/OperationQueue.h"

#include "tests/components/ui/TimelineInputRelays.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

using namespace ZelmorUI;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

namespace {

constexpr double kDay = zelmor::test::TimelineInputRelays::kDay;
constexpr DateRangeHolder day = zelmor::test::TimelineInputRelays::kDayOne;

AppActivity app(int64_t id, double fromHour, double toHour)
{
    AppActivity activity;
    activity.id = id;
    activity.startDate = day.startDate + fromHour * 3600;
    activity.endDate = day.startDate + toHour * 3600;
    activity.bundleIdentifier = QStringLiteral("firefox-esr");
    activity.windowTitle = QStringLiteral("<b>not bold</b>");
    return activity;
}

struct RecordingDelegate : TimelineViewControllerDelegate {
    std::vector<double> picked;
    int dimensionChanges = 0;
    void timelineDidPickDate(double date) override { picked.push_back(date); }
    void timelineDimensionsDidChange() override { ++dimensionChanges; }
    std::optional<int64_t> guessProject(const DateRangeHolder&) override { return std::nullopt; }
};

struct AddingResponder : platform::ui::Responder {
    int added = 0;
    AddingResponder()
    {
        addAction(QStringLiteral("addTaskActivity:"), [this](QObject*) { ++added; });
    }
};

class TimelineViewControllerTest : public testing::Test {
protected:
    zelmor::test::TimelineInputRelays relays;
    BehaviorRelay<Orientation>& orientation = relays.orientation;
    platform::OperationQueue queue;
    TimelineDataSource source;
    TimelineViewController controller;
    RecordingDelegate delegate;
    AddingResponder next;
    std::vector<std::optional<DateRangeHolder>> clicks, drags;
    platform::rx::DisposeBag bag;

    TimelineView* view() const { return controller.timelineView(); }
    TimelineContainer* container() const { return view()->timelineContainer(); }

    void SetUp() override
    {
        relays.apps.accept({app(1, 9, 10), app(2, 13, 15)});
        relays.width.accept({200, 300});
        // Calendars are not there: time entries and applications only.
        source.prepare(relays.inputs(
            nullptr, &queue, view()->effectivePrimaryDimensionHasChanged().asDriverOnErrorJustReturn(0)));
        view()->setNow([] { return day.startDate + 12 * 3600; });
        controller.setDelegate(&delegate);
        controller.setNextResponder(&next);
        controller.prepare(nullptr, &source, relays.range.asDriver());
        bag.insert(controller.singleEventTimelineViewSelectionRange().asObservable().subscribe(
            [this](const std::optional<DateRangeHolder>& r) { clicks.push_back(r); }));
        bag.insert(controller.continuousTimelineViewSelectionRange().asObservable().subscribe(
            [this](const std::optional<DateRangeHolder>& r) { drags.push_back(r); }));
        controller.view()->resize(960, 200);
        controller.view()->show();
        settle();
    }

    void settle()
    {
        queue.waitUntilAllOperationsAreFinished();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    int appTimeline() const
    {
        for (int i = 0; i < int(view()->timelines().size()); ++i)
            if (view()->timelines()[size_t(i)].kind == TimelineDataSource::TimelineKind::appActivities)
                return i;
        return -1;
    }
    QPoint pointAt(double hour, int timeline) const
    {
        const QRect band = container()->rectFor(
            DateRangeHolder{day.startDate + hour * 3600, day.startDate + hour * 3600 + 1}, timeline);
        return band.center();
    }
};

TEST_F(TimelineViewControllerTest, AClickSelectsTheElementsSpanAndOnEmptySpacePicksTheMoment)
{
    ASSERT_GE(appTimeline(), 0);
    const TimelineElement& element = view()->timelines()[size_t(appTimeline())].elements[1];
    QTest::mouseClick(container(), Qt::LeftButton, {}, container()->rectFor(element, appTimeline()).center());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], element.span);
    EXPECT_EQ(view()->selectionRange(), element.span);
    EXPECT_TRUE(delegate.picked.empty());

    QTest::mouseClick(container(), Qt::LeftButton, {}, pointAt(11, appTimeline()));
    ASSERT_EQ(delegate.picked.size(), 1u);
    EXPECT_NEAR(delegate.picked[0], day.startDate + 11 * 3600, kDay / container()->primaryLength() * 2);
    EXPECT_EQ(clicks.size(), 1u);

    // Return on the selection asks the chain for a time entry; Escape clears it.
    container()->setFocus();
    QTest::keyClick(container(), Qt::Key_Return);
    EXPECT_EQ(next.added, 1);
    QTest::keyClick(container(), Qt::Key_Escape);
    EXPECT_EQ(view()->selectionRange(), std::nullopt);
    EXPECT_EQ(clicks.back(), std::nullopt);
    QTest::keyClick(container(), Qt::Key_Return);
    EXPECT_EQ(next.added, 1); // nothing selected, nothing to add
}

TEST_F(TimelineViewControllerTest, ADragReportsTheSpanSoFarOnEveryMove)
{
    const QPoint from = pointAt(16, appTimeline());
    QTest::mousePress(container(), Qt::LeftButton, {}, from);
    for (const double hour : {17.0, 18.0, 17.5}) {
        QMouseEvent move(QEvent::MouseMove, pointAt(hour, appTimeline()),
                         container()->mapToGlobal(pointAt(hour, appTimeline())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(container(), &move);
    }
    QTest::mouseRelease(container(), Qt::LeftButton, {}, pointAt(17.5, appTimeline()));
    ASSERT_EQ(drags.size(), 3u);
    const double slack = kDay / container()->primaryLength() * 2;
    EXPECT_NEAR(drags[1]->endDate, day.startDate + 18 * 3600, slack);
    EXPECT_NEAR(drags.back()->startDate, day.startDate + 16 * 3600, slack);
    EXPECT_NEAR(drags.back()->endDate, day.startDate + 17.5 * 3600, slack);
    EXPECT_EQ(view()->selectionRange(), drags.back());
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(delegate.picked.empty()); // the release ends the drag, it picks nothing

    // A double-click inside the selection sends the same action as Return.
    QTest::mouseDClick(container(), Qt::LeftButton, {}, pointAt(17, appTimeline()));
    EXPECT_EQ(next.added, 1);
}

TEST_F(TimelineViewControllerTest, HighlightsAndTheSelectionAreDrawnWhereRectForSaysAndTitlesArePlainText)
{
    const DateRangeHolder highlighted{day.startDate + 3 * 3600, day.startDate + 4 * 3600};
    const DateRangeHolder selected{day.startDate + 5 * 3600, day.startDate + 6 * 3600};
    const QImage before = container()->grab().toImage();
    view()->setHighlightRanges({highlighted});
    view()->setSelectionRange(selected);
    const QImage after = container()->grab().toImage();
    const QRect highlightRect = container()->rectFor(highlighted, appTimeline());
    const QRect selectionRect = container()->rectFor(selected, appTimeline());
    for (const QRect& rect : {highlightRect, selectionRect}) {
        EXPECT_NE(after.pixel(rect.center()), before.pixel(rect.center()));
        // Just outside the span nothing changed.
        EXPECT_EQ(after.pixel(rect.right() + 3, rect.center().y()),
                  before.pixel(rect.right() + 3, rect.center().y()));
        EXPECT_EQ(after.pixel(rect.left() - 3, rect.center().y()),
                  before.pixel(rect.left() - 3, rect.center().y()));
    }
    EXPECT_NE(after.pixel(highlightRect.center()), after.pixel(selectionRect.center()));
}

TEST_F(TimelineViewControllerTest, ZoomStopsAtBothEndsAndFollowsCtrlWheel)
{
    EXPECT_FALSE(view()->zoomOutAvailable());
    EXPECT_TRUE(view()->zoomInAvailable());
    EXPECT_FALSE(view()->needsPrimaryScroller());
    std::vector<double> dimensions;
    bag.insert(
        view()->effectivePrimaryDimensionHasChanged().subscribe([&](double d) { dimensions.push_back(d); }));
    QWheelEvent wheel(QPointF(100, 50), container()->mapToGlobal(QPointF(100, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view()->viewport(), &wheel);
    EXPECT_EQ(view()->zoomStep(), 1);
    EXPECT_TRUE(view()->needsPrimaryScroller());
    EXPECT_TRUE(view()->zoomOutAvailable());
    while (view()->zoomInAvailable())
        view()->zoomIn();
    EXPECT_EQ(view()->zoomStep(), int(TimelineView::zoomSteps().size()) - 1);
    view()->zoomIn(); // past the end: nothing
    EXPECT_EQ(view()->zoomStep(), int(TimelineView::zoomSteps().size()) - 1);
    ASSERT_GE(dimensions.size(), 2u);
    EXPECT_GT(dimensions.back(), dimensions.front());
    // The pick distance shrinks with the zoom.
    EXPECT_NEAR(source.maximumDistanceForClosestItem(),
                TimelineDataSource::kPickDistanceInPoints * kDay / container()->primaryLength(), 1e-6);
}

TEST_F(TimelineViewControllerTest, AnOrientationSwitchRebuildsAndScrollsBackToTheVisibleRange)
{
    view()->zoomIn();
    view()->zoomIn();
    view()->horizontalScrollBar()->setValue(view()->horizontalScrollBar()->maximum() / 3);
    EXPECT_TRUE(view()->userHasScrolledManually());
    const auto visible = container()->currentlyVisibleDateRange();
    ASSERT_TRUE(visible);
    const int dimensionChanges = delegate.dimensionChanges;

    controller.setLastVisibleTimelineDateRange(visible);
    controller.setOrientation(Orientation::vertical);
    EXPECT_TRUE(view()->timelines().empty()); // the horizontal build is not drawn sideways
    orientation.accept(Orientation::vertical);
    settle();
    ASSERT_FALSE(view()->timelines().empty());
    EXPECT_EQ(view()->orientation(), Orientation::vertical);
    EXPECT_GT(delegate.dimensionChanges, dimensionChanges);
    const auto after = container()->currentlyVisibleDateRange();
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->startDate, visible->startDate, kDay / container()->primaryLength() * 2);
    EXPECT_EQ(controller.lastVisibleTimelineDateRange(), std::nullopt);
}

TEST_F(TimelineViewControllerTest, TodayFollowsNowUntilTheUserScrolls)
{
    view()->zoomIn();
    view()->zoomIn();
    view()->hasBecomeVisible();
    const auto visible = container()->currentlyVisibleDateRange();
    ASSERT_TRUE(visible);
    const double now = day.startDate + 12 * 3600;
    EXPECT_LT(visible->startDate, now);
    EXPECT_GT(visible->endDate, now);
    view()->horizontalScrollBar()->setValue(0);
    view()->hasBecomeVisible();
    EXPECT_EQ(view()->horizontalScrollBar()->value(), 0);
}

} // namespace
