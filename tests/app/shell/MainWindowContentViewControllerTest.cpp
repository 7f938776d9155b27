#include "app/shell/window/MainWindowContentViewController.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/DashboardViewController.h"
#include "app/shell/MainWindowLayoutBase.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityListViewModel.h"
#include "components/ui/Appearance.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/SolidBackgroundView.h"
#include "components/ui/TimelineContainer.h"
#include "components/ui/TimelineDataSource.h"
#include "components/ui/TimelineView.h"
#include "components/ui/UnfilteredActivityListViewModel.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/UserDefaults.h"

#include "tests/support/TestSupport.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using namespace std::chrono_literals;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DateRangeHolder;
using ZelmorUI::Orientation;
using ZelmorUI::TimelineDataSource;
using Content = MainWindowContentViewController;
using Availability = Content::TimelineAvailability;
using Display = Content::TimelineDisplay;
using Prefs = ZelmorLegacy::MainAppPreferences;

namespace {

constexpr double kDay = 86400;
// 2027-01-11, local midnight whatever the zone: the day count only needs two calendar days.
const DateRangeHolder kDayOne{821318400, 821318400 + kDay};

DateRangeHolder days(int count)
{
    return {kDayOne.startDate, kDayOne.startDate + count * kDay};
}
DateRangeHolder span(double fromHour, double toHour)
{
    return {kDayOne.startDate + fromHour * 3600, kDayOne.startDate + toHour * 3600};
}

// A page with relays the test drives.
class FakePage : public MainWindowLayoutBase {
public:
    explicit FakePage(bool mayShowTimeline = true)
        : MainWindowLayoutBase(QStringLiteral("FakePage")), m_mayShowTimeline(mayShowTimeline)
    {
    }
    QString title() const override { return QStringLiteral("Fake"); }
    QIcon tabBarIcon() const override { return {}; }
    platform::rx::Observable<std::vector<DashboardSection>> sections() const override
    {
        return sectionsRelay.asObservable();
    }
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override
    {
        return platform::rx::just(TotalVisibleDuration{});
    }
    platform::rx::Observable<std::vector<DateRangeHolder>> dateRangesForSelectedActivities() const override
    {
        return selectedRanges.asObservable();
    }
    void selectItemClosest(double date) override { picked.push_back(date); }
    bool mayShowTimeline() const override { return m_mayShowTimeline; }
    bool batchCreateTaskPreviewEnabled() const override { return false; }
    QWidget* accessoryView() const override { return nullptr; }
    platform::ui::ViewController* settingsController() const override { return nullptr; }

    BehaviorRelay<std::vector<DashboardSection>> sectionsRelay{{}};
    BehaviorRelay<std::vector<DateRangeHolder>> selectedRanges{{}};
    std::vector<double> picked;

private:
    bool m_mayShowTimeline;
};

struct Visibility {
    bool hint, timeline, separator;
    bool operator==(const Visibility&) const = default;
};

Visibility shown(Content& content)
{
    return {!content.emptyTimelineExplainerView()->isHidden(),
            !content.timelineViewController()->view()->isHidden(),
            !content.timelineSeparatorView()->isHidden()};
}

void setPreference(const QString& key, const QVariant& value)
{
    Prefs::sharedInstance().userDefaults()->set(key, value);
}

TimelineDataSource::CompleteTimeline
completeTimeline(Orientation orientation, std::vector<TimelineDataSource::DimensionConfiguration> rows)
{
    TimelineDataSource::CompleteTimeline complete{kDayOne, orientation, {}, false};
    for (const auto& configuration : rows)
        complete.timelines.push_back({TimelineDataSource::TimelineKind::appActivities, configuration, {}});
    return complete;
}

class ContentViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        Prefs::sharedInstance().setTimelineOrientation(Orientation::horizontal);
        setPreference(QStringLiteral("shouldHideHintAboutMissingTimeline"), QVariant());
        content = std::make_unique<Content>();
        content->view();
    }
    void TearDown() override { Content::setApplicationLanguageProvider({}); }

    std::unique_ptr<Content> content;
};

// MARK: - The content view

TEST_F(ContentViewTest, TimelineDisplayFollowsPageAvailabilityAndHintSetting)
{
    FakePage timelinePage(true), teamsLikePage(false);
    struct Case {
        FakePage* page;
        Availability availability;
        bool hideHint;
        Display display;
        std::optional<bool> state;
    };
    const Case cases[] = {
        {nullptr, Availability::available, false, Display::showsNothing, std::nullopt},
        {&teamsLikePage, Availability::available, false, Display::showsNothing, std::nullopt},
        {&teamsLikePage, Availability::unsupportedDateRange, false, Display::showsNothing, std::nullopt},
        {&timelinePage, Availability::available, false, Display::showsTimeline, false},
        {&timelinePage, Availability::unsupportedDateRange, false, Display::showsExplainer, true},
        {&timelinePage, Availability::unsupportedDateRange, true, Display::showsNothing, std::nullopt},
        {&timelinePage, Availability::notInitialized, false, Display::showsNothing, std::nullopt},
        {&timelinePage, Availability::switchingOrientation, false, Display::showsNothing, std::nullopt},
        {&timelinePage, Availability::noData, false, Display::showsNothing, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        setPreference(QStringLiteral("shouldHideHintAboutMissingTimeline"), c.hideHint);
        content->setLayout(c.page);
        content->setTimelineAvailability(c.availability);
        content->updateTimelineVisibility();
        EXPECT_EQ(content->timelineDisplay(), c.display);
        EXPECT_EQ(content->timelineDisplayState(), c.state);
        const Visibility expected{c.display == Display::showsExplainer, c.display == Display::showsTimeline,
                                  c.display == Display::showsTimeline};
        EXPECT_EQ(shown(*content), expected);
    }
}

TEST_F(ContentViewTest, DismissingTheHintHidesItForGood)
{
    FakePage page;
    content->setLayout(&page);
    content->setTimelineAvailability(Availability::unsupportedDateRange);
    ASSERT_EQ(shown(*content), (Visibility{true, false, false}));

    content->emptyTimelineExplainerView()->dontShowAgainButton()->click();
    EXPECT_TRUE(Prefs::sharedInstance().shouldHideHintAboutMissingTimeline());
    EXPECT_EQ(shown(*content), (Visibility{false, false, false}));
    EXPECT_EQ(content->timelineDisplayState(), std::nullopt);
}

TEST_F(ContentViewTest, BeforeAnyPageNothingIsShown)
{
    EXPECT_EQ(content->timelineDisplay(), Display::showsNothing);
    EXPECT_EQ(shown(*content), (Visibility{false, false, false}));
    EXPECT_EQ(content->layoutVariable().value(), nullptr);
    // The separator comes first, then the hint, then the inner stack.
    ASSERT_EQ(content->outerStackView()->count(), 3);
    EXPECT_EQ(content->outerStackView()->itemAt(0)->widget(), content->topSeparatorView());
    EXPECT_EQ(content->outerStackView()->itemAt(1)->widget(), content->emptyTimelineExplainerView());
}

TEST_F(ContentViewTest, TimelineIsToldOnlyWhenItComesBackAndHidingClearsTheSelection)
{
    FakePage page;
    content->setLayout(&page);
    ZelmorUI::TimelineView* timelineView = content->timelineViewController()->timelineView();
    timelineView->setRepresentedRange(kDayOne);
    int followedNow = 0; // the view follows now each time it becomes visible
    timelineView->setNow([&followedNow] {
        ++followedNow;
        return kDayOne.startDate + 12 * 3600;
    });

    content->setTimelineAvailability(Availability::available);
    EXPECT_EQ(followedNow, 1);
    content->updateTimelineVisibility();
    content->updateTimelineVisibility();
    EXPECT_EQ(followedNow, 1) << "already visible";

    timelineView->setSelectionRange(span(9, 10));
    content->setTimelineAvailability(Availability::noData);
    EXPECT_EQ(timelineView->selectionRange(), std::nullopt);
    content->setTimelineAvailability(Availability::available);
    EXPECT_EQ(followedNow, 2);
}

TEST_F(ContentViewTest, PageReplacementDeactivatesTheOldPageFirstAndForwardsPicks)
{
    FakePage first, second;
    std::vector<std::string> events;
    auto bag = std::make_unique<platform::rx::DisposeBag>();
    bag->insert(first.active().asObservable().subscribe([&](bool v) { events.push_back(v ? "1+" : "1-"); }));
    bag->insert(second.active().asObservable().subscribe([&](bool v) { events.push_back(v ? "2+" : "2-"); }));
    bag->insert(content->layoutVariable().asObservable().subscribe([&](MainWindowLayout* const& l) {
        events.push_back(l == &first ? "p1" : l == &second ? "p2" : "p0");
    }));
    events.clear();

    content->timelineViewController()->timelineView()->setHighlightRanges({span(1, 2)});
    content->setLayout(&first);
    EXPECT_TRUE(content->timelineViewController()->timelineView()->highlightRanges().empty());
    content->setLayout(&second);
    content->timelineDidPickDate(kDayOne.startDate + 60);
    content->setLayout(nullptr);
    content->timelineDidPickDate(kDayOne.startDate + 120);

    EXPECT_EQ(events, (std::vector<std::string>{"1+", "p1", "1-", "2+", "p2", "2-", "p0"}));
    EXPECT_EQ(first.delegate(), nullptr);
    EXPECT_EQ(second.delegate(), nullptr);
    EXPECT_EQ(second.picked, (std::vector<double>{kDayOne.startDate + 60}));
}

TEST_F(ContentViewTest, RequiredDimensionCountsRowsGapsAndMargins)
{
    TimelineDataSource& source = content->timelineDataSource();
    ZelmorUI::TimelineView* timelineView = content->timelineViewController()->timelineView();
    const auto scroller = [timelineView] {
        return timelineView->needsPrimaryScroller() ? ZelmorUI::Appearance::size().systemScrollerDimension
                                                    : 0.0;
    };

    EXPECT_DOUBLE_EQ(content->requiredTimelineDimension(), 116 + scroller()) << "no timelines";

    source.completeTimeline().accept(completeTimeline(Orientation::horizontal, {{3, 20, 5, 2}}));
    EXPECT_DOUBLE_EQ(content->requiredTimelineDimension(), 110 + scroller());
    content->timelineDimensionsDidChange();
    EXPECT_EQ(content->timelineDimensionConstraint(), int(std::ceil(110 + scroller())));
    EXPECT_EQ(timelineView->minimumHeight(), timelineView->maximumHeight());
    EXPECT_EQ(timelineView->height(), *content->timelineDimensionConstraint());

    source.completeTimeline().accept(
        completeTimeline(Orientation::horizontal, {{3, 20, 5, 2}, {1, 22, 4, 2}}));
    EXPECT_DOUBLE_EQ(content->requiredTimelineDimension(), 74 + 30 + 36 + scroller());
    // A reload of the whole state recomputes the size.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("FullStateReloadNotification"));
    EXPECT_EQ(content->timelineDimensionConstraint(), int(std::ceil(140 + scroller())));

    content->timelineOrientation().accept(Orientation::vertical);
    content->applyTimelineOrientation();
    source.completeTimeline().accept(completeTimeline(Orientation::vertical, {{3, 20, 5, 2}}));
    EXPECT_DOUBLE_EQ(content->requiredTimelineDimension(), 74 + 34 + scroller());
    content->timelineDimensionsDidChange();
    EXPECT_EQ(timelineView->minimumWidth(), timelineView->maximumWidth())
        << "a vertical timeline has a width";
    EXPECT_EQ(timelineView->maximumHeight(), QWIDGETSIZE_MAX);
}

TEST_F(ContentViewTest, OrientationRebuildsTheStackOnlyWhenItChanges)
{
    QBoxLayout* inner = content->innerStackView();
    QWidget* timeline = content->timelineViewController()->view();
    QWidget* dashboard = content->dashboardViewController()->view();
    ASSERT_EQ(inner->count(), 3);
    EXPECT_EQ(inner->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(inner->itemAt(0)->widget(), timeline);
    EXPECT_EQ(inner->itemAt(2)->widget(), dashboard);

    QLayoutItem* firstItem = inner->itemAt(0);
    content->applyTimelineOrientation();
    EXPECT_EQ(inner->itemAt(0), firstItem) << "the same orientation rebuilds nothing";

    content->timelineOrientation().accept(Orientation::vertical);
    content->applyTimelineOrientation();
    EXPECT_EQ(inner->direction(), QBoxLayout::LeftToRight);
    ASSERT_EQ(inner->count(), 3);
    EXPECT_EQ(inner->itemAt(0)->widget(), dashboard);
    EXPECT_EQ(inner->itemAt(1)->widget(), content->timelineSeparatorView());
    EXPECT_EQ(inner->itemAt(2)->widget(), timeline);
    EXPECT_EQ(content->timelineSeparatorView()->orientation(), Qt::Vertical);
    EXPECT_EQ(content->timelineViewController()->orientation(), Orientation::vertical);
    firstItem = inner->itemAt(0);
    content->applyTimelineOrientation();
    EXPECT_EQ(inner->itemAt(0), firstItem);
}

TEST_F(ContentViewTest, AdvertisementHeightFollowsOrientationAndLoadedLanguage)
{
    struct Case {
        Orientation orientation;
        QString language;
        int height;
    };
    const Case cases[] = {
        {Orientation::horizontal, "de", 40},  {Orientation::horizontal, "en", 40},
        {Orientation::vertical, "de", 88},    {Orientation::vertical, "fr", 88},
        {Orientation::vertical, "en", 66},    {Orientation::vertical, "", 66},
        {Orientation::vertical, "fr_CA", 66},
    };
    QWidget* advertisement = content->timelineViewController()->integrationsAdvertisementView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        Content::setApplicationLanguageProvider([&c] { return c.language; });
        // From the other orientation, so that the stack is rebuilt.
        content->timelineOrientation().accept(c.orientation == Orientation::vertical ? Orientation::horizontal
                                                                                     : Orientation::vertical);
        content->applyTimelineOrientation();
        content->timelineOrientation().accept(c.orientation);
        content->applyTimelineOrientation();
        EXPECT_EQ(advertisement->maximumHeight(), c.height);
        EXPECT_EQ(advertisement->minimumHeight(), c.height);
    }
    Content::setApplicationLanguageProvider({});
    EXPECT_EQ(Content::applicationLanguage(), QStringLiteral("en")) << "no translation is loaded";
}

TEST(MainWindowContentViewController, WidthRecommendationAndItsFractions)
{
    EXPECT_EQ(Content::widthRecommendation(1040),
              (ZelmorUI::TimelineEventAligner::WidthRecommendation{397, 520}));

    const double g = 1 / (ZelmorUI::Appearance::goldenRatio + 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::optional<double> min, max;
        std::pair<double, double> fractions;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {g, 0.5}},
        {0.2, 0.6, {0.2, 0.6}},
        {-0.1, 0.6, {g, 0.6}},
        {0.2, 1.5, {0.2, 0.5}},
        {0.7, 0.6, {g, 0.5}},
        {nan, 0.9, {g, 0.9}},
        {0.45, 0.45, {0.45, 0.45}},
        {0.0, 1.0, {0.0, 1.0}},
        {0.6, std::nullopt, {g, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        const auto fractions = Content::validatedWidthFractions(c.min, c.max);
        EXPECT_DOUBLE_EQ(fractions.first, c.fractions.first);
        EXPECT_DOUBLE_EQ(fractions.second, c.fractions.second);
    }
}

TEST_F(ContentViewTest, OutlivesAWindowThatDestroyedItsViews)
{
    FakePage page;
    content->setLayout(&page);
    {
        QWidget window;
        content->view()->setParent(&window);
    }
    // What the main window does on its way out, and what a late notification does.
    content->setLayout(nullptr);
    content->setTimelineAvailability(Availability::available);
    content->timelineOrientation().accept(Orientation::vertical);
    content->applyTimelineOrientation();
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("FullStateReloadNotification"));
    EXPECT_EQ(content->timelineDisplay(), Display::showsNothing);
    content.reset();
}

TEST_F(ContentViewTest, DestroyingTheControllerStopsTheReloadObserver)
{
    content.reset();
    // Would call into the destroyed controller (ASan reports it) if it still observed.
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("FullStateReloadNotification"));
    SUCCEED();
}

// MARK: - The bindings

// The window's streams over a temporary store, on virtual time.
class ContentBindingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::rx::Schedulers::setMain(scheduler);
        Prefs::sharedInstance().setTimelineOrientation(Orientation::horizontal);
        setPreference(QStringLiteral("shouldHideHintAboutMissingTimeline"), QVariant());
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(
            zelmor::test::testHome() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() +
            ".sqlite");
        ZelmorUI::DatabaseWrapper::setSharedInstance(std::make_shared<ZelmorUI::DatabaseWrapper>(db));
        unfiltered = std::make_unique<ZelmorUI::UnfilteredActivityListViewModel>(
            db, range.asDriver(), deviceFilter.asDriver(), nullptr, nullptr,
            [this](const DateRangeHolder& r) {
                ZelmorUI::UnfilteredActivityListViewModel::RangeContents contents;
                std::vector<ZelmorDatabase::AppActivityWithStrings> within;
                for (const AppActivity& a : activities)
                    if (a.startDate < r.endDate && a.endDate > r.startDate)
                        within.push_back({a, std::nullopt});
                contents.appActivities =
                    ZelmorUI::TimelineHolder<ZelmorDatabase::AppActivityWithStrings>(within);
                return contents;
            });
        content = std::make_unique<Content>();
    }
    void TearDown() override
    {
        content.reset();
        unfiltered.reset();
        ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
        platform::rx::Schedulers::setMain(nullptr);
        setPreference(QStringLiteral("MainWindowContentViewController_alwaysEnableTimelineHover"),
                      QVariant());
        Prefs::sharedInstance().setTimelineOrientation(Orientation::horizontal);
    }

    void prepare()
    {
        content->prepare(db, range.asDriver(), *unfiltered, projects, filters, search.asDriver(), nullptr);
    }
    // The data source computes off the main thread's turn and delivers on it.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            scheduler->run();
        }
    }
    static AppActivity app(int64_t id, double fromHour, double toHour, bool isSample = false,
                           std::optional<int64_t> projectID = std::nullopt)
    {
        AppActivity a;
        a.id = id;
        a.startDate = kDayOne.startDate + fromHour * 3600;
        a.endDate = kDayOne.startDate + toHour * 3600;
        a.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
        a.windowTitle = QStringLiteral("notes.txt");
        a.isSample = isSample;
        a.projectID = projectID;
        return a;
    }

    std::shared_ptr<platform::rx::VirtualTimeScheduler> scheduler =
        std::make_shared<platform::rx::VirtualTimeScheduler>();
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    // Read once per range (the view model keeps what it read): in projects 7 and 8.
    std::vector<AppActivity> activities{app(1, 9, 10, false, 7), app(2, 13, 15, false, 8)};
    BehaviorRelay<DateRangeHolder> range{kDayOne};
    BehaviorRelay<ZelmorUI::UnfilteredActivityListViewModel::DeviceFilter> deviceFilter{std::nullopt};
    BehaviorRelay<std::optional<QString>> search{std::nullopt};
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> projects =
        std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> filters =
        std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    std::unique_ptr<ZelmorUI::UnfilteredActivityListViewModel> unfiltered;
    std::unique_ptr<Content> content;
    platform::rx::DisposeBag bag;
};

TEST_F(ContentBindingsTest, DragsAreThrottledToTheLatestSpanAndClicksApplyAtOnce)
{
    prepare();
    std::vector<std::optional<DateRangeHolder>> filters;
    bag.insert(content->timelineSelection().drive(
        [&](const std::optional<DateRangeHolder>& r) { filters.push_back(r); }));
    EXPECT_EQ(filters, (std::vector<std::optional<DateRangeHolder>>{std::nullopt}));

    const auto& drag = content->timelineViewController()->continuousTimelineViewSelectionRange();
    drag.onNext(span(9, 9.1)); // the first at once
    scheduler->advanceBy(50ms);
    drag.onNext(span(9, 9.2));
    scheduler->advanceBy(50ms);
    drag.onNext(span(9, 9.3));
    EXPECT_EQ(filters.size(), 2u);
    scheduler->advanceBy(100ms);
    ASSERT_EQ(filters.size(), 3u) << "one more at the end of the 0.2 s";
    EXPECT_EQ(filters.back(), span(9, 9.3)) << "the latest of the window";

    const auto& click = content->timelineViewController()->singleEventTimelineViewSelectionRange();
    click.onNext(span(13, 15));
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters.back(), span(13, 15));
    click.onNext(span(13, 15));
    EXPECT_EQ(filters.size(), 4u) << "the same span twice does not re-filter";
    click.onNext(std::nullopt);
    EXPECT_EQ(filters.back(), std::nullopt);

    // The lists follow: the selected span narrows what they show.
    std::vector<int64_t> listed;
    click.onNext(span(13, 15));
    bag.insert(content->activityList().filteredAppActivities().subscribe(
        [&](const ZelmorUI::ActivityListViewModel::FilteredAppActivities& holder) {
            listed.clear();
            for (const auto& a : holder.effectiveElements())
                listed.push_back(a.id());
        }));
    EXPECT_EQ(listed, (std::vector<int64_t>{2}));
}

TEST_F(ContentBindingsTest, OneDayIsActiveTwoDaysAreUnsupported)
{
    FakePage page;
    prepare();
    content->setLayout(&page);
    settle();
    EXPECT_EQ(content->timelineAvailability(), Availability::available);
    EXPECT_EQ(content->timelineDisplay(), Display::showsTimeline);

    range.accept(days(2));
    settle();
    EXPECT_EQ(content->timelineAvailability(), Availability::unsupportedDateRange);
    EXPECT_EQ(content->timelineDisplay(), Display::showsExplainer);

    // A day without activities: an empty timeline where a page shows one, no data where none does.
    range.accept({kDayOne.startDate + kDay, kDayOne.startDate + 2 * kDay});
    settle();
    EXPECT_EQ(content->timelineAvailability(), Availability::available);
    FakePage withoutTimeline(false);
    content->setLayout(&withoutTimeline);
    settle();
    EXPECT_EQ(content->timelineAvailability(), Availability::noData);
}

TEST_F(ContentBindingsTest, ProjectGuessCountsOnlyActivitiesWithinTheSpan)
{
    EXPECT_EQ(content->guessProject(span(8, 16)), std::nullopt) << "no timeline yet";
    FakePage page;
    prepare();
    content->setLayout(&page);
    settle();
    struct Case {
        DateRangeHolder range;
        std::optional<int64_t> project;
    };
    const Case cases[] = {
        {span(8, 10.5), 7},              // 1 h of 2.5 h
        {span(12.5, 15.5), 8},           // 2 h of 3 h
        {span(9.5, 15), 8},              // the first only overlaps: not counted
        {span(9.5, 13.5), std::nullopt}, // both only overlap
        {span(8.5, 15.5), std::nullopt}, // neither holds 30 % of 7 h
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (&c - cases));
        EXPECT_EQ(content->guessProject(c.range), c.project);
    }
}

TEST_F(ContentBindingsTest, OrientationSwitchHidesTheTimelineUntilItsRebuildAndIsSaved)
{
    FakePage page;
    prepare();
    content->setLayout(&page);
    settle();
    ASSERT_EQ(content->timelineAvailability(), Availability::available);
    const std::optional<DateRangeHolder> visible =
        content->timelineViewController()->timelineView()->timelineContainer()->currentlyVisibleDateRange();
    ASSERT_TRUE(visible.has_value());

    content->timelineOrientation().accept(Orientation::vertical);
    EXPECT_EQ(content->timelineAvailability(), Availability::switchingOrientation);
    EXPECT_TRUE(content->timelineViewController()->view()->isHidden());
    EXPECT_EQ(Prefs::sharedInstance().timelineOrientation(), Orientation::vertical);
    EXPECT_EQ(content->timelineViewController()->lastVisibleTimelineDateRange(), visible);
    EXPECT_EQ(content->innerStackView()->direction(), QBoxLayout::LeftToRight);

    settle();
    EXPECT_EQ(content->timelineAvailability(), Availability::available);
    EXPECT_FALSE(content->timelineViewController()->view()->isHidden());
    ASSERT_TRUE(content->timelineDataSource().completeTimeline().value().has_value());
    EXPECT_EQ(content->timelineDataSource().completeTimeline().value()->orientation, Orientation::vertical);
}

TEST_F(ContentBindingsTest, HighlightsFollowThePageAndClearWithoutSelections)
{
    FakePage selecting, plain;
    prepare();
    ZelmorUI::TimelineView* timelineView = content->timelineViewController()->timelineView();
    selecting.selectedRanges.accept({span(9, 10)});
    content->setLayout(&selecting);
    EXPECT_EQ(timelineView->highlightRanges(), (std::vector<DateRangeHolder>{span(9, 10)}));
    selecting.selectedRanges.accept({span(9, 10), span(13, 14)});
    EXPECT_EQ(content->dateRangesForSelectedActivities().value().size(), 2u);

    content->setLayout(&plain);
    EXPECT_TRUE(timelineView->highlightRanges().empty());
    selecting.selectedRanges.accept({span(1, 2)});
    EXPECT_TRUE(timelineView->highlightRanges().empty()) << "only the shown page counts";

    content->setLayout(&selecting);
    content->setLayout(nullptr);
    EXPECT_TRUE(timelineView->highlightRanges().empty());
    EXPECT_TRUE(content->dateRangesForSelectedActivities().value().empty());
}

TEST_F(ContentBindingsTest, EqualSectionArraysAreNotReapplied)
{
    FakePage page;
    prepare();
    auto* card = new QLabel(QStringLiteral("card"));
    std::unique_ptr<QWidget> cardOwner(card);
    int reparented = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ParentChange) ++*count;
            return false;
        }
    } counter(&reparented);
    card->installEventFilter(&counter);

    DashboardSection section;
    using Item = DashboardSection::Item;
    section.items.push_back({Item::SimpleView{card}, Item::WidthSizingMode{Item::WidthSizingMode::Fixed{200}},
                             Item::HeightSizingMode{Item::HeightSizingMode::Fixed{100}}, false});
    page.sectionsRelay.accept({section});
    content->setLayout(&page);
    ASSERT_EQ(content->dashboardViewController()->sections().size(), 1u);
    const int afterFirst = reparented;
    EXPECT_GT(afterFirst, 0) << "the card was placed";

    page.sectionsRelay.accept({section});
    EXPECT_EQ(reparented, afterFirst) << "an equal array leaves the cards alone";
    page.sectionsRelay.accept({});
    EXPECT_TRUE(content->dashboardViewController()->sections().empty());
    card->removeEventFilter(&counter);
    card->setParent(nullptr);
}

TEST_F(ContentBindingsTest, SampleDataHasNoHoverUnlessAlwaysEnabled)
{
    {
        prepare();
        EXPECT_TRUE(content->timelineViewController()->timelineHoverEnabled()) << "the user's own data";
    }
    db->mutate([](ZelmorDatabase::DatabaseMutator& m) { m.insertAppActivity(app(0, 1, 2, true)); });
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always);
        setPreference(QStringLiteral("MainWindowContentViewController_alwaysEnableTimelineHover"), always);
        content = std::make_unique<Content>();
        prepare();
        EXPECT_EQ(content->timelineViewController()->timelineHoverEnabled(), always);
    }
}

TEST_F(ContentBindingsTest, WidthRecommendationSkipsZeroAndRepeats)
{
    QWidget window; // in a window, as in the program: Qt tells the resizes of shown views
    content->view()->setParent(&window);
    window.show();
    prepare();
    std::vector<ZelmorUI::TimelineEventAligner::WidthRecommendation> recommended;
    bag.insert(content->verticalTimelineWidthRecommendation().drive(
        [&](const ZelmorUI::TimelineEventAligner::WidthRecommendation& r) { recommended.push_back(r); }));
    ASSERT_EQ(recommended.size(), 1u) << "the latest, replayed";
    EXPECT_EQ(recommended.back(), (ZelmorUI::TimelineEventAligner::WidthRecommendation{397, 520}));

    content->view()->resize(0, 800);
    content->view()->resize(1041, 800); // the same recommendation
    EXPECT_EQ(recommended.size(), 1u);
    content->view()->resize(1400, 800);
    ASSERT_EQ(recommended.size(), 2u);
    EXPECT_EQ(recommended.back(), (ZelmorUI::TimelineEventAligner::WidthRecommendation{534, 700}));
    content->view()->setParent(nullptr);
}

TEST_F(ContentBindingsTest, LoadingFlagTurnsFalseWithEachRangeAndTrueWithActivities)
{
    // The lists compute on the window's queue and deliver on the event loop, as in the program.
    platform::rx::Schedulers::setMain(nullptr);
    platform::OperationQueue queue;
    const auto settle = [&queue] {
        for (int i = 0; i < 4; ++i) {
            queue.waitUntilAllOperationsAreFinished();
            QCoreApplication::processEvents();
        }
    };
    content->prepare(db, range.asDriver(), *unfiltered, projects, filters, search.asDriver(), &queue);
    EXPECT_FALSE(content->hasFinishedLoadingActivitiesRelay().value()) << "the first range is loading";
    settle();
    EXPECT_TRUE(content->hasFinishedLoadingActivitiesRelay().value());

    range.accept({kDayOne.startDate + kDay, kDayOne.startDate + 2 * kDay});
    EXPECT_FALSE(content->hasFinishedLoadingActivitiesRelay().value());
    settle();
    EXPECT_FALSE(content->hasFinishedLoadingActivitiesRelay().value()) << "a range without activities";

    range.accept(kDayOne);
    EXPECT_FALSE(content->hasFinishedLoadingActivitiesRelay().value());
    settle();
    EXPECT_TRUE(content->hasFinishedLoadingActivitiesRelay().value());

    // The project list reads the same flag.
    EXPECT_TRUE(content->projectListController()->hasFinishedLoadingActivitiesRelay().value());
    EXPECT_EQ(content->projectListController()->identifierName(), QStringLiteral("TaskList"));
    EXPECT_NE(content->reapplyRulesBehavior(), nullptr);
}

} // namespace
