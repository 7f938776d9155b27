#include "app/shell/MainWindowController.h"

#include "app/lists/GroupingListViewController.h"

#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/MainWindowLayoutBase.h"
#include "app/shell/pages/DetailLayout.h"
#include "app/shell/pages/OverviewLayout.h"
#include "app/shell/pages/ReportsLayout.h"
#include "app/shell/pages/TeamsLayout.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "app/shell/window/MainWindowInterface.h"
#include "app/shell/window/SidebarContentController.h"
#include "app/shell/window/SidebarViewController.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/ChronologicalGrouping.h"
#include "components/ui/HintQueue.h"
#include "components/ui/ProjectAndTimeHeaderView.h"
#include "components/ui/ProjectGroupingListViewModel.h"
#include "components/ui/ScreenDurationTracker.h"
#include "components/ui/UnfilteredActivityListViewModel.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Creation.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SplitViewItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QJsonValue>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString hiddenKey = QStringLiteral("MainWindowController_hiddenLayoutIdentifiers");
const QString mostRecentKey = QStringLiteral("MainWindowController_mostRecentLayoutIndex");

ZelmorLegacy::MainAppPreferences& preferences()
{
    return ZelmorLegacy::MainAppPreferences::sharedInstance();
}

// A page whose total and spans the test drives.
class FakePage : public MainWindowLayoutBase {
public:
    explicit FakePage(QString name) : MainWindowLayoutBase(std::move(name)) {}
    QString title() const override { return layoutIdentifier(); }
    QIcon tabBarIcon() const override { return {}; }
    platform::rx::Observable<std::vector<DashboardSection>> sections() const override
    {
        return platform::rx::just(std::vector<DashboardSection>());
    }
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override
    {
        return total.asObservable();
    }
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    dateRangesForSelectedActivities() const override
    {
        return platform::rx::just(std::vector<ZelmorDatabase::DateRangeHolder>());
    }
    void selectItemClosest(double) override {}
    bool mayShowTimeline() const override { return false; }
    bool batchCreateTaskPreviewEnabled() const override { return false; }
    QWidget* accessoryView() const override { return nullptr; }
    platform::ui::ViewController* settingsController() const override { return nullptr; }

    platform::rx::BehaviorRelay<TotalVisibleDuration> total{TotalVisibleDuration{}};
};

// A sidebar row that is not a page.
class NotAPage : public SidebarItem {
public:
    QString title() const override { return QStringLiteral("Elsewhere"); }
    QIcon tabBarIcon() const override { return {}; }
};

class MainWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences().setObject(QVariant(), hiddenKey);
        preferences().setInt(std::nullopt, mostRecentKey);
        preferences().setInt(std::nullopt, QStringLiteral("DetailLayout_selectedSection"));
        // These tests drive the window's pieces themselves: without a shared store the
        // set-up stops before building anything.
        ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
        ZelmorLegacy::AnalyticsWrapper::setTestSink(
            [this](const ZelmorLegacy::AnalyticsWrapper::Event& event) { events.push_back(event); });
    }
    void TearDown() override { ZelmorLegacy::AnalyticsWrapper::setTestSink({}); }

    std::unique_ptr<MainWindowController> makeController()
    {
        auto controller = std::make_unique<MainWindowController>();
        controller->window();
        controller->updateSidebarItems();
        return controller;
    }

    static QStringList rowTitles(MainWindowController& controller)
    {
        QStringList titles;
        for (SidebarItem* item : controller.sidebarContentController()->items())
            titles << item->title();
        return titles;
    }
    static QList<int> selectedRows(MainWindowController& controller)
    {
        return controller.sidebarContentController()->tableView()->selectedRowIndexes();
    }
    static MainWindowLayout* shownPage(MainWindowController& controller)
    {
        return controller.contentViewControllerIfLoaded()->layout();
    }
    int hideEvents() const
    {
        int count = 0;
        for (const auto& event : events)
            if (event.name == QStringLiteral("MainWindowController.requestedToHideItem")) ++count;
        return count;
    }

    std::vector<ZelmorLegacy::AnalyticsWrapper::Event> events;
};

TEST_F(MainWindowControllerTest, TheFourPagesInOrderWithTheFirstShown)
{
    auto controller = makeController();
    EXPECT_EQ(rowTitles(*controller), (QStringList{"Activities", "Stats", "Reports", "Teams"}));
    EXPECT_EQ(selectedRows(*controller), QList<int>{0});
    EXPECT_EQ(shownPage(*controller), &controller->detailLayout());
    EXPECT_TRUE(controller->detailLayout().active().value());

    std::vector<QString> identifiers;
    for (MainWindowLayout* page : controller->allLayouts())
        identifiers.push_back(page->layoutIdentifier());
    EXPECT_EQ(identifiers,
              (std::vector<QString>{"DetailLayout", "OverviewLayout", "ReportsLayout", "TeamsLayout"}));
    EXPECT_FALSE(controller->detailLayout().canBeHidden());
    EXPECT_TRUE(controller->teamsLayout().canBeHidden());
}

TEST_F(MainWindowControllerTest, HidingTeamsStaysAcrossControllersAndIsLoggedEveryTime)
{
    auto controller = makeController();
    controller->selectLayout(3);
    ASSERT_EQ(shownPage(*controller), &controller->teamsLayout());

    SidebarViewController& sidebar = *controller->sidebarViewController();
    controller->requestedToHideItem(sidebar, controller->teamsLayout());
    EXPECT_EQ(preferences().object(hiddenKey).toStringList(), QStringList{"TeamsLayout"});
    EXPECT_EQ(rowTitles(*controller), (QStringList{"Activities", "Stats", "Reports"}));
    EXPECT_EQ(selectedRows(*controller), QList<int>{0});
    EXPECT_EQ(shownPage(*controller), &controller->detailLayout());
    EXPECT_FALSE(controller->teamsLayout().active().value());

    controller->requestedToHideItem(sidebar, controller->teamsLayout());
    EXPECT_EQ(preferences().object(hiddenKey).toStringList(), QStringList{"TeamsLayout"});
    ASSERT_EQ(hideEvents(), 2);
    EXPECT_EQ(events.back().attributes.value(QStringLiteral("layoutIdentifier")).toString(),
              QStringLiteral("TeamsLayout"));

    // A row that is not a page is not hidden, and nothing is logged.
    NotAPage elsewhere;
    controller->requestedToHideItem(sidebar, elsewhere);
    EXPECT_EQ(hideEvents(), 2);
    EXPECT_EQ(preferences().object(hiddenKey).toStringList(), QStringList{"TeamsLayout"});

    controller.reset();
    auto next = makeController();
    EXPECT_EQ(rowTitles(*next), (QStringList{"Activities", "Stats", "Reports"}));
}

TEST_F(MainWindowControllerTest, StoredHiddenListsAsTheyCome)
{
    struct Case {
        const char* name;
        QVariant stored;
        QStringList rows;
    };
    const std::vector<Case> cases{
        {"an unknown identifier stays and hides nothing",
         QStringList{"Nonsense", "TeamsLayout"},
         {"Activities", "Stats", "Reports"}},
        {"a string is not a list",
         QStringLiteral("TeamsLayout"),
         {"Activities", "Stats", "Reports", "Teams"}},
        {"a list with a number is not a list of strings",
         QVariantList{QStringLiteral("TeamsLayout"), 3},
         {"Activities", "Stats", "Reports", "Teams"}},
        {"a number", 7, {"Activities", "Stats", "Reports", "Teams"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences().setObject(c.stored, hiddenKey);
        auto controller = makeController();
        EXPECT_EQ(rowTitles(*controller), c.rows);
        EXPECT_EQ(QJsonValue::fromVariant(preferences().object(hiddenKey)), QJsonValue::fromVariant(c.stored))
            << "the stored value is left as it is";
    }
}

TEST_F(MainWindowControllerTest, SelectLayoutShowsAHiddenPageWithoutARowAndIgnoresOtherIndexes)
{
    preferences().setObject(QStringList{"TeamsLayout"}, hiddenKey);
    auto controller = makeController();
    controller->selectLayout(3);
    EXPECT_TRUE(selectedRows(*controller).isEmpty());
    EXPECT_EQ(shownPage(*controller), &controller->teamsLayout());
    EXPECT_TRUE(controller->teamsLayout().active().value());
    EXPECT_FALSE(controller->detailLayout().active().value());

    for (int index : {4, -1}) {
        SCOPED_TRACE(index);
        controller->selectLayout(index);
        EXPECT_TRUE(selectedRows(*controller).isEmpty());
        EXPECT_EQ(shownPage(*controller), &controller->teamsLayout());
    }

    // A menu item carries the page's number in its tag.
    QObject item;
    item.setProperty("tag", 1);
    controller->perform(QStringLiteral("selectMainWindowTab:"), &item);
    EXPECT_EQ(selectedRows(*controller), QList<int>{1});
    EXPECT_EQ(shownPage(*controller), &controller->overviewLayout());
}

TEST_F(MainWindowControllerTest, WithActivitiesHiddenTheRowNumberIsSaved)
{
    preferences().setObject(QStringList{"DetailLayout"}, hiddenKey);
    auto controller = makeController();
    EXPECT_EQ(rowTitles(*controller), (QStringList{"Stats", "Reports", "Teams"}));

    controller->selectLayout(2);
    ASSERT_EQ(shownPage(*controller), &controller->reportsLayout());
    EXPECT_EQ(selectedRows(*controller), QList<int>{1});
    controller->saveMostRecentLayoutIndex(shownPage(*controller));
    EXPECT_EQ(preferences().getInt(mostRecentKey), 1);

    controller->selectLayout(0);
    EXPECT_EQ(shownPage(*controller), &controller->detailLayout());
    EXPECT_TRUE(selectedRows(*controller).isEmpty());
    controller->saveMostRecentLayoutIndex(shownPage(*controller));
    EXPECT_EQ(preferences().getInt(mostRecentKey), 1) << "a page without a row writes nothing";
}

TEST_F(MainWindowControllerTest, SelectingAGroupingModeByIndexShowsActivitiesWithThatMode)
{
    auto controller = makeController();
    controller->selectLayout(2);
    controller->selectDetailLayoutWithModeIndex(2);

    DetailLayout& detail = controller->detailLayout();
    EXPECT_EQ(shownPage(*controller), &detail);
    EXPECT_EQ(detail.modeSegment()->selectedSegment(), 2);
    ASSERT_NE(detail.activeGroupingModeVariable().value(), nullptr);
    EXPECT_NE(
        dynamic_cast<ZelmorUI::ChronologicalGrouping*>(detail.activeGroupingModeVariable().value().get()),
        nullptr);
    EXPECT_EQ(detail.contentIdentifier(), QStringLiteral("DetailLayout.ChronologicalGrouping"));
    EXPECT_EQ(preferences().getInt(QStringLiteral("DetailLayout_selectedSection")), 2);
}

TEST_F(MainWindowControllerTest, TheSuggestionsHintNeedsAtMostAFifthUnassigned)
{
    struct Case {
        const char* name;
        bool countsUnassigned;
        double assigned;
        double unassigned;
        bool enqueued;
    };
    const std::vector<Case> cases{
        {"720 of 3600", true, 2880, 720, true},
        {"721 of 3600", true, 2879, 721, false},
        {"nothing unassigned", true, 3600, 0, true},
        {"below an hour in all", true, 3000, 0, false},
        {"unassigned time not counted", false, 2880, 0, false},
    };
    auto controller = makeController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scheduler = std::make_shared<platform::rx::VirtualTimeScheduler>();
        ZelmorUI::HintQueue queue(scheduler);
        ZelmorUI::HintQueue::setShared(&queue);
        ZelmorDatabase::ItemDurations durations(c.countsUnassigned);
        durations.add(int64_t(1), c.assigned);
        if (c.countsUnassigned) durations.add(std::nullopt, c.unassigned);
        controller->considerTaskSuggestionsHint(durations);
        EXPECT_EQ(queue.pendingCount(), c.enqueued ? 1u : 0u);
        ZelmorUI::HintQueue::setShared(nullptr);
    }
}

TEST_F(MainWindowControllerTest, BecomingKeyIsAnnouncedEachTime)
{
    auto controller = makeController();
    int announced = 0;
    const auto subscription = controller->windowDidBecomeKeySubject().asObservable().subscribe(
        [&](const platform::rx::Unit&) { ++announced; });
    EXPECT_FALSE(controller->didBecomeKeyBefore());
    Q_EMIT controller->windowDidBecomeKey();
    Q_EMIT controller->windowDidResignKey();
    Q_EMIT controller->windowDidBecomeKey();
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(controller->didBecomeKeyBefore());
    subscription.dispose();
}

TEST_F(MainWindowControllerTest, PageTimeIsMeasuredOnlyInTheKeyWindow)
{
    auto controller = makeController();
    // As the set-up does: the Activities page reaches the window through the content.
    controller->contentViewControllerIfLoaded()->setMainWindowController(controller.get());
    QWidget* window = controller->window();
    window->show();
    window->activateWindow();
    if (!zelmor::test::waitUntil([&] { return controller->isKeyWindow(); }, 2000))
        GTEST_SKIP() << "no active window on this platform";

    controller->selectLayout(1);
    const ZelmorUI::ScreenDurationTracker* stats = controller->screenDurationTracker();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->screenName(), QStringLiteral("OverviewLayout"));
    controller->didSelectItem(controller->overviewLayout());
    EXPECT_EQ(controller->screenDurationTracker(), stats) << "the page measured goes on";

    controller->selectDetailLayoutWithModeIndex(1);
    ASSERT_NE(controller->screenDurationTracker(), nullptr);
    EXPECT_EQ(controller->screenDurationTracker()->screenName(),
              QStringLiteral("DetailLayout.SplitGrouping"));

    window->hide();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !controller->isKeyWindow(); }, 2000));
    controller->selectLayout(2);
    EXPECT_EQ(controller->screenDurationTracker(), nullptr)
        << "ended, and none started outside the key window";
}

TEST_F(MainWindowControllerTest, EveryControllerHasItsOwnSeparatorIdentifier)
{
    MainWindowController first;
    MainWindowController second;
    const QString prefix = QStringLiteral("info.vantorex.Zelmor2.leftSidebarTrackingSeparator.");
    EXPECT_TRUE(first.leftSidebarTrackingSeparatorIdentifier().startsWith(prefix));
    EXPECT_GT(first.leftSidebarTrackingSeparatorIdentifier().size(), prefix.size() + 30);
    EXPECT_NE(first.leftSidebarTrackingSeparatorIdentifier(),
              second.leftSidebarTrackingSeparatorIdentifier());
}

TEST_F(MainWindowControllerTest, EachProjectHolderGetsItsTeamsMembership)
{
    using ZelmorDatabase::ProjectsHolder;
    using ZelmorDatabase::TeamMembership;
    const auto personal =
        std::make_shared<const ProjectsHolder>(std::nullopt, std::vector<ZelmorDatabase::Project>());
    const auto crew = std::make_shared<const ProjectsHolder>(7, std::vector<ZelmorDatabase::Project>());
    const auto gone = std::make_shared<const ProjectsHolder>(9, std::vector<ZelmorDatabase::Project>());
    TeamMembership membership;
    membership.id = 7;
    membership.teamName = QStringLiteral("Crew");
    const QHash<int64_t, TeamMembership> byTeam{{7, membership}};

    const auto membershipsOf = [&](const QHash<int64_t, TeamMembership>& dictionary) {
        const auto models = MainWindowController::makeProjectListViewModels(
            {personal, crew, gone}, nullptr, dictionary, true,
            platform::rx::just(ZelmorDatabase::ItemDurations()),
            platform::rx::just(std::vector<ZelmorDatabase::TaskActivity>()));
        std::vector<std::optional<int64_t>> ids;
        for (const auto& model : models) {
            const auto* projects = dynamic_cast<const ZelmorUI::ProjectGroupingListViewModel*>(model.get());
            ids.push_back(projects && projects->membership()
                              ? std::optional<int64_t>(projects->membership()->id)
                              : std::nullopt);
        }
        return ids;
    };
    EXPECT_EQ(membershipsOf(byTeam), (std::vector<std::optional<int64_t>>{std::nullopt, 7, std::nullopt}));
    EXPECT_EQ(membershipsOf({}),
              (std::vector<std::optional<int64_t>>{std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_TRUE(MainWindowController::makeProjectListViewModels(
                    {}, nullptr, byTeam, true, platform::rx::just(ZelmorDatabase::ItemDurations()),
                    platform::rx::just(std::vector<ZelmorDatabase::TaskActivity>()))
                    .empty());
}

TEST_F(MainWindowControllerTest, SelectingARowThatIsNotAPageLeavesNoPageShown)
{
    auto controller = makeController();
    ASSERT_TRUE(controller->detailLayout().active().value());
    NotAPage elsewhere;
    controller->didSelectItem(elsewhere);
    EXPECT_EQ(shownPage(*controller), nullptr);
    for (MainWindowLayout* page : controller->allLayouts())
        EXPECT_FALSE(static_cast<MainWindowLayoutBase*>(page)->active().value())
            << page->layoutIdentifier().toStdString();
    EXPECT_EQ(controller->detailLayout().delegate(), nullptr);
}

TEST_F(MainWindowControllerTest, TheVisibleTotalReplaysAndFollowsOnlyTheNewestPage)
{
    auto controller = makeController();
    MainWindowContentViewController& content = *controller->contentViewControllerIfLoaded();
    platform::OperationQueue queue;
    ZelmorUI::ProjectAndTimeHeaderView* header = controller->setUpBindings(
        content, platform::rx::just(ZelmorDatabase::DateRangeHolder{0, 86400}), nullptr,
        platform::rx::just(std::optional<ZelmorDatabase::DateRangeHolder>()), &queue);
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(controller->totalVisibleDuration().has_value());

    FakePage first(QStringLiteral("First"));
    FakePage second(QStringLiteral("Second"));
    content.setLayout(&first);
    first.total.accept({3600.0, {}});

    std::vector<std::optional<double>> late;
    const auto subscription = controller->totalVisibleDuration()->subscribe(
        [&](const TotalVisibleDuration& total) { late.push_back(total.duration); });
    EXPECT_EQ(late, (std::vector<std::optional<double>>{3600.0})) << "the latest total, replayed";

    content.setLayout(&second);
    second.total.accept({120.0, {}});
    first.total.accept({7200.0, {}});
    EXPECT_EQ(late, (std::vector<std::optional<double>>{3600.0, std::nullopt, 120.0}));
    EXPECT_EQ(header->totalText(), QStringLiteral("2 minutes"));
    subscription.dispose();
    content.setLayout(nullptr);
}

TEST_F(MainWindowControllerTest, UndoRevertsAStoreEdit)
{
    QDir().mkpath(zelmor::test::testHome() + QStringLiteral("/stores"));
    auto db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                               QStringLiteral("/stores/undo.sqlite"));
    auto controller = makeController();
    controller->setDb(db);
    ASSERT_EQ(controller->windowWillReturnUndoManager(), db->undoStack());

    db->mutate([](ZelmorDatabase::DatabaseMutator& m) {
        m.insertProject(std::nullopt, QStringLiteral("Writing"), std::nullopt, QStringLiteral("#336699"), 0,
                        false, std::nullopt, {});
    });
    ASSERT_EQ(db->projectTree().size(), 1u);
    EXPECT_TRUE(controller->perform(QStringLiteral("undo:"), nullptr));
    EXPECT_TRUE(db->projectTree().empty());
    EXPECT_TRUE(controller->perform(QStringLiteral("redo:"), nullptr));
    EXPECT_EQ(db->projectTree().size(), 1u);

    MainWindowController withoutStore;
    EXPECT_EQ(withoutStore.windowWillReturnUndoManager(), nullptr);
}

TEST_F(MainWindowControllerTest, TheInterfaceFillsEveryOutlet)
{
    auto controller = makeController();
    MainWindowInterface& ui = *controller->interface();
    QStringList identifiers;
    for (platform::ui::ToolbarItem* item : ui.toolbar().items())
        identifiers << item->itemIdentifier();
    EXPECT_EQ(identifiers, (QStringList{MainWindowInterface::leftSpacerItemIdentifier(),
                                        platform::ui::ToolbarItem::flexibleSpaceIdentifier(),
                                        MainWindowInterface::dateRangePickerItemIdentifier(),
                                        MainWindowInterface::addTaskActivityItemIdentifier(),
                                        MainWindowInterface::startTaskActivityItemIdentifier(),
                                        MainWindowInterface::deviceSelectionItemIdentifier(),
                                        MainWindowInterface::showFiltersItemIdentifier(),
                                        MainWindowInterface::toggleTimelineOrientationItemIdentifier(),
                                        MainWindowInterface::searchFieldItemIdentifier(),
                                        MainWindowInterface::progressIndicatorItemIdentifier()}));
    EXPECT_NE(controller->dateRangePicker(), nullptr);
    EXPECT_EQ(controller->dateRangePickerItem()->view(), controller->dateRangePicker());
    EXPECT_EQ(controller->searchFieldItem()->view(), controller->searchField());
    EXPECT_EQ(controller->addTaskActivityItem()->view(), controller->addTaskActivityButton());
    EXPECT_EQ(controller->startTaskActivityItem()->view(), controller->startTaskActivityButton());
    EXPECT_EQ(controller->deviceSelectionItem()->view(), controller->deviceSelectionButton());
    EXPECT_NE(controller->showFiltersButton(), nullptr);
    EXPECT_NE(controller->progressIndicator(), nullptr);
    EXPECT_NE(controller->toggleTimelineOrientationItem(), nullptr);
    EXPECT_NE(controller->leftSpacerItem(), nullptr);
    EXPECT_EQ(controller->linkTargets().dateRangePicker(), controller->dateRangePicker());
    EXPECT_EQ(controller->linkTargets().activitiesModeSegment(), controller->detailLayout().modeSegment());
    EXPECT_NE(controller->linkTargets().projectListController(), nullptr);

    // The split: pages and projects, the content, the page's settings.
    SidebarViewController* split = controller->sidebarViewController();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->mainItem()->viewController(), controller->contentViewControllerIfLoaded());
    EXPECT_EQ(controller->sidebarContentController()->extraViewController(),
              static_cast<platform::ui::ViewController*>(
                  controller->contentViewControllerIfLoaded()->projectListController()));
    EXPECT_EQ(split->delegate(), controller.get());
}

TEST_F(MainWindowControllerTest, PreparedPagesShowTheNoDataSectionsUnderTheHeader)
{
    QDir().mkpath(zelmor::test::testHome() + QStringLiteral("/stores"));
    auto db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                               QStringLiteral("/stores/empty.sqlite"));
    auto controller = makeController();
    controller->setDb(db);
    MainWindowContentViewController& content = *controller->contentViewControllerIfLoaded();
    content.setMainWindowController(controller.get());

    const double day = 86400 * 9000;
    platform::rx::BehaviorRelay<ZelmorDatabase::DateRangeHolder> dateRange{{day, day + 86400}};
    platform::rx::BehaviorRelay<MainWindowController::DeviceFilter> devices{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<QString>> search{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<ZelmorDatabase::DateRangeHolder>> selection{std::nullopt};
    platform::rx::PublishSubject<ZelmorDatabase::ItemDurations> durations;
    ZelmorUI::UnfilteredActivityListViewModel unfiltered(db, dateRange.asDriver(), devices.asDriver(),
                                                         &controller->backgroundQueue(),
                                                         &controller->prefetchQueue());
    content.prepare(db, dateRange.asDriver(), unfiltered, controller->projectGroupingList(),
                    controller->filterGroupingList(), search.asDriver(), &controller->backgroundQueue());
    ZelmorUI::ProjectAndTimeHeaderView* header =
        controller->setUpBindings(content, dateRange.asObservable(), &unfiltered, selection.asObservable(),
                                  &controller->backgroundQueue());
    controller->prepareLayouts(content, header, dateRange.asObservable(),
                               platform::rx::empty<platform::ui::DateRange>(), &unfiltered,
                               search.asObservable(), devices.asObservable(), selection.asObservable(),
                               durations.asObservable(), &controller->backgroundQueue());

    EXPECT_EQ(rowTitles(*controller), (QStringList{"Activities", "Stats", "Reports", "Teams"}));
    EXPECT_TRUE(controller->teamsLayout().isPrepared());
    content.setLayout(&controller->detailLayout());

    std::vector<DashboardSection> shown;
    const auto subscription = controller->detailLayout().sections().subscribe(
        [&](const std::vector<DashboardSection>& sections) { shown = sections; });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !shown.empty() && !shown[0].items.empty(); }))
        << "an empty day explains itself";
    EXPECT_EQ(shown[0].header, header);
    EXPECT_EQ(header->accessoryView(), controller->detailLayout().accessoryView());

    // The range's durations reach the suggestions hint.
    auto scheduler = std::make_shared<platform::rx::VirtualTimeScheduler>();
    ZelmorUI::HintQueue queue(scheduler);
    ZelmorUI::HintQueue::setShared(&queue);
    ZelmorDatabase::ItemDurations mostlyAssigned(true);
    mostlyAssigned.add(int64_t(1), 3600);
    durations.onNext(mostlyAssigned);
    EXPECT_EQ(queue.pendingCount(), 1u);
    ZelmorUI::HintQueue::setShared(nullptr);
    subscription.dispose();
    controller->backgroundQueue().cancelAllOperations();
    controller->backgroundQueue().waitUntilAllOperationsAreFinished();
    controller->prefetchQueue().waitUntilAllOperationsAreFinished();
}

TEST(MainWindowControllerSampleData, TheFrameIsCentredAndRoundedDown)
{
    EXPECT_EQ(MainWindowController::sampleDataFrame(QRect(0, 0, 800, 600)), QRect(-280, -83, 1360, 765));
    EXPECT_EQ(MainWindowController::sampleDataFrame(QRect(0, 0, 1920, 1080)), QRect(280, 157, 1360, 765));
}

} // namespace
