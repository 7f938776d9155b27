#include "app/shell/window/FilterSelectionEvents.h"
#include "app/shell/window/FiltersButtonLook.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/MainMenu.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/ZRHelper.h"
#include "components/ui/AddOrEditTaskActivityController.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/TimelineView.h"
#include "components/ui/TimelineViewController.h"
#include "components/ui/UnfilteredActivityListViewModel.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ToolbarItem.h"
#include "tests/support/TestSupport.h"

#include "components/database/FilterWrapper.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/ui/Appearance.h"
#include "components/ui/GroupingListElement.h"
#include "components/ui/VirtualGroupingListElement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <csignal>

#include <deque>
#include <memory>
#include <vector>

using Elements = ZelmorUI::CombinedGroupingListViewModel::Elements;
using ZelmorLegacy::AnalyticsWrapper;

namespace {

// Usage events as the wrapper records them, for one test.
struct RecordedEvents {
    RecordedEvents()
    {
        AnalyticsWrapper::setTestSink(
            [this](const AnalyticsWrapper::Event& event) { events.push_back(event); });
    }
    ~RecordedEvents() { AnalyticsWrapper::setTestSink({}); }
    int count(const QString& name) const
    {
        return int(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }
    const AnalyticsWrapper::Event* last(const QString& name) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<AnalyticsWrapper::Event> events;
};

// Saved filters as the filter list's elements, plus the list's virtual rows.
struct FilterElements {
    std::shared_ptr<ZelmorUI::GroupingListElement> filter(int64_t id, const QString& title)
    {
        auto& wrapper = wrappers.emplace_back();
        ZelmorDatabase::Filter entity;
        entity.id = id;
        entity.title = title;
        wrapper.backingEntity = entity;
        cache.beginRebuild();
        auto element = cache.filterElement(wrapper, owner);
        cache.endRebuild();
        kept.push_back(element);
        return element;
    }
    static std::shared_ptr<ZelmorUI::GroupingListElement> virtualRow()
    {
        return std::make_shared<ZelmorUI::VirtualGroupingListElement>(
            ZelmorUI::VirtualGroupingListElement::RepresentedGroup{}, std::nullopt);
    }

    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::deque<ZelmorDatabase::FilterWrapper> wrappers;
    std::vector<std::shared_ptr<ZelmorUI::GroupingListElement>> kept;
    ZelmorUI::GroupingListElementCache cache;
};

} // namespace

TEST(FiltersButton, TitleAndLookFollowTheSelectedFilters)
{
    FilterElements make;
    const auto evenings = make.filter(1, QStringLiteral("Evenings"));
    const auto meetings = make.filter(2, QStringLiteral("Meetings"));
    const auto untitled = make.filter(3, QString());
    const QString plain = ZelmorDatabase::FilterWrapper::filtersButtonTitle();
    struct Case {
        const char* what;
        Elements selected;
        FiltersButtonLook look;
    };
    const Case cases[] = {
        {"none", {}, {plain, false}},
        {"one virtual row", {FilterElements::virtualRow()}, {plain, false}},
        {"one filter", {evenings}, {QStringLiteral("Evenings"), true}},
        {"one filter without a title", {untitled}, {plain, true}},
        {"two", {evenings, meetings}, {QStringLiteral("2 Filters"), true}},
        {"a filter and a virtual row",
         {evenings, FilterElements::virtualRow()},
         {QStringLiteral("2 Filters"), true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FiltersButtonLook::forSelection(c.selected), c.look) << c.what;

    QPushButton button;
    FiltersButtonLook::forSelection({evenings, meetings}).apply(button);
    EXPECT_EQ(button.text(), QStringLiteral("2 Filters"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("2 Filters"));
    EXPECT_EQ(button.property("symbolName").toString(),
              QStringLiteral("line.horizontal.3.decrease.circle.fill_11_medium_large"));
    EXPECT_EQ(button.font(), ZelmorUI::Appearance::fonts().systemSemibold);
    FiltersButtonLook::forSelection({FilterElements::virtualRow()}).apply(button);
    EXPECT_EQ(button.text(), plain);
    EXPECT_EQ(button.property("symbolName").toString(),
              QStringLiteral("line.horizontal.3.decrease.circle_11_medium_large"));
    EXPECT_EQ(button.font(), ZelmorUI::Appearance::fonts().system);
}

TEST(FiltersButton, OnlyChangesOfTheSelectedSetAreLoggedAfterTheFirst)
{
    RecordedEvents recorded;
    FilterElements make;
    const auto a = make.filter(5, QStringLiteral("A"));
    const auto b = make.filter(2, QStringLiteral("B"));
    const QString changed = QStringLiteral("MainWindowController.filterSelectionChanged");
    const QString atLeastOne = QStringLiteral("MainWindowController.atLeastOneFilterSelected");
    FilterSelectionEvents events;

    // The selection the window starts with.
    events.selectionChanged({a});
    EXPECT_TRUE(recorded.events.empty());

    events.selectionChanged({a, b});
    ASSERT_EQ(recorded.count(changed), 1);
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("atLeastOneFilterSelected")),
              QVariant(true));
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("elementCount")).toLongLong(), 2);
    EXPECT_EQ(recorded.last(changed)->samplingFrequency, 1.0);
    EXPECT_EQ(recorded.count(atLeastOne), 1);

    // The same filters in another order, or with a row that has no identifier.
    events.selectionChanged({b, a});
    events.selectionChanged({b, FilterElements::virtualRow(), a});
    EXPECT_EQ(recorded.count(changed), 1);

    events.selectionChanged({});
    ASSERT_EQ(recorded.count(changed), 2);
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("atLeastOneFilterSelected")),
              QVariant(false));
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("elementCount")).toLongLong(), 0);
    EXPECT_EQ(recorded.count(atLeastOne), 1);
}

// MARK: - The window's commands

namespace {

using platform::ui::MenuItem;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

// A main window over a temporary store, its content prepared, with the main
// application's (read-only) timer manager; no tracker runs unless started.
class MainWindowCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ZelmorLegacy::ZRHelper::setHelperExecutablePath(trackerFolder() + QStringLiteral("/ZelmorHelper"));
        platform::ui::Alert::setPresenter(alerts);
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                              QStringLiteral("/commands.sqlite"));
        unfiltered = std::make_unique<ZelmorUI::UnfilteredActivityListViewModel>(
            db, range.asDriver(), deviceFilter.asDriver(), nullptr, nullptr, [](const DateRangeHolder&) {
                return ZelmorUI::UnfilteredActivityListViewModel::RangeContents{};
            });
        // The window is prepared below over this test's inputs: the set-up stops
        // before building anything while there is no shared store.
        ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
        window = std::make_unique<MainWindowController>();
        window->window();
        ZelmorUI::DatabaseWrapper::setSharedInstance(std::make_shared<ZelmorUI::DatabaseWrapper>(db));
        window->updateSidebarItems();
        content = window->contentViewControllerIfLoaded();
        ASSERT_NE(content, nullptr);
        content->prepare(db, range.asDriver(), *unfiltered, window->projectGroupingList(),
                         window->filterGroupingList(), search.asDriver(), nullptr);
        manager = std::make_shared<ZelmorUI::OngoingTaskActivityManager>(
            [this] { return db; }, ZelmorUI::OngoingTaskActivityManager::Mode::mainApplication);
        window->setOngoingTaskActivityManager(manager);
        menu = MainMenu::make();
    }
    void TearDown() override
    {
        if (tracker.state() != QProcess::NotRunning) {
            zelmor::test::signalProcess(tracker.processId(), SIGKILL);
            tracker.waitForFinished();
        }
        window.reset();
        unfiltered.reset();
        ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
        platform::ui::Alert::setPresenter(nullptr);
        ZelmorLegacy::ZRHelper::setHelperExecutablePath(std::nullopt);
    }

    static QString trackerFolder() { return zelmor::test::testHome() + QStringLiteral("/tracker"); }
    // /bin/sleep under the tracker's name.
    void startTracker()
    {
        QDir().mkpath(trackerFolder());
        const QString program = trackerFolder() + QStringLiteral("/ZelmorHelper");
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
        tracker.start(program, {QStringLiteral("60")});
        ASSERT_TRUE(tracker.waitForStarted());
        ASSERT_TRUE(
            zelmor::test::waitUntil([] { return !ZelmorLegacy::ZRHelper::runningHelpers().isEmpty(); }));
    }

    TaskActivity addEntry(double hoursAgo, std::optional<double> lengthInHours, const QString& title)
    {
        TaskActivity entry;
        entry.startDate = ZelmorDatabase::referenceSecondsNow() - hoursAgo * 3600;
        if (lengthInHours) entry.endDate = entry.startDate + *lengthInHours * 3600;
        entry.title = title;
        TaskActivity written;
        db->mutate([&](ZelmorDatabase::DatabaseMutator& m) { written = m.insertTaskActivity(entry); });
        return written;
    }

    MenuItem& item(const QString& action, qint64 tag = -1)
    {
        MenuItem* found = menu->itemWithAction(action);
        if (tag >= 0) found = found->menu()->itemWithTag(tag);
        EXPECT_NE(found, nullptr) << action.toStdString();
        return *found;
    }
    bool validate(MenuItem& menuItem) { return window->validateMenuItem(menuItem); }
    void send(const QString& action, QObject* sender) { EXPECT_TRUE(window->perform(action, sender)); }

    // The edit popovers the content view shows, by the entry each edits.
    std::vector<int64_t> editedEntries() const
    {
        std::vector<int64_t> ids;
        for (auto* popover : content->findChildren<platform::ui::Popover*>())
            if (auto* editor = qobject_cast<ZelmorUI::AddOrEditTaskActivityController*>(
                    popover->contentViewController()))
                if (editor->editedTaskActivity()) ids.push_back(editor->editedTaskActivity()->id);
        return ids;
    }

    RecordedEvents recorded;
    std::shared_ptr<platform::ui::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ui::ScriptedAlertPresenter>();
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    platform::rx::BehaviorRelay<DateRangeHolder> range{
        DateRangeHolder{ZelmorDatabase::referenceSecondsNow() - 12 * 3600,
                        ZelmorDatabase::referenceSecondsNow() + 12 * 3600}};
    platform::rx::BehaviorRelay<ZelmorUI::UnfilteredActivityListViewModel::DeviceFilter> deviceFilter{
        std::nullopt};
    platform::rx::BehaviorRelay<std::optional<QString>> search{std::nullopt};
    std::unique_ptr<ZelmorUI::UnfilteredActivityListViewModel> unfiltered;
    std::unique_ptr<MainWindowController> window;
    MainWindowContentViewController* content = nullptr;
    std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> manager;
    std::unique_ptr<platform::ui::Menu> menu;
    QProcess tracker;
};

const QString editEvent = QStringLiteral("MainWindowContentViewController.editTaskActivity");

} // namespace

TEST_F(MainWindowCommandsTest, AltClickOnAddEditsTheRunningOrLatestEntryWithoutAnEvent)
{
    QToolButton* add = window->addTaskActivityButton();
    ASSERT_NE(add, nullptr);
    platform::ui::KeyboardState::ScopedOverride alt(Qt::AltModifier);

    // No entries at all: nothing opens, nothing is logged.
    send(QStringLiteral("addTaskActivity:"), add);
    EXPECT_TRUE(recorded.events.empty());
    EXPECT_TRUE(editedEntries().empty());

    const TaskActivity earlier = addEntry(5, 1, QStringLiteral("Earlier"));
    const TaskActivity latest = addEntry(3, 1, QStringLiteral("Latest"));
    send(QStringLiteral("addTaskActivity:"), add);
    EXPECT_EQ(editedEntries(), std::vector<int64_t>{latest.id});

    const TaskActivity running = addEntry(1, std::nullopt, QStringLiteral("Running"));
    send(QStringLiteral("addTaskActivity:"), add);
    EXPECT_EQ(editedEntries(), (std::vector<int64_t>{latest.id, running.id}));
    EXPECT_EQ(recorded.count(editEvent), 2);
    EXPECT_EQ(int(recorded.events.size()), 2) << "only the editor's own events";
    (void)earlier;
}

TEST_F(MainWindowCommandsTest, TheAddEventNamesTheSendersKind)
{
    QToolButton button;
    platform::ui::ToolbarItem toolbarItem(QStringLiteral("add"));
    struct Case {
        const char* what;
        QObject* sender;
        const char* event;
    };
    const Case cases[] = {
        {"button", &button, "MainWindowController.addTaskActivityButtonPressed"},
        {"menu item", &item(QStringLiteral("addTaskActivity:")),
         "MainWindowController.addTaskActivityMenuItemPressed"},
        {"toolbar control that is not a button", &toolbarItem, "MainWindowController.addTaskActivityPressed"},
        {"none", nullptr, "MainWindowController.addTaskActivityPressed"},
    };
    for (const Case& c : cases) {
        recorded.events.clear();
        send(QStringLiteral("addTaskActivity:"), c.sender);
        ASSERT_EQ(recorded.events.size(), 2u) << c.what;
        EXPECT_EQ(recorded.events[0].name, QString::fromLatin1(c.event)) << c.what;
        EXPECT_EQ(recorded.events[1].name, QStringLiteral("MainWindowContentViewController.addTaskActivity"));
    }
    // Adding needs no tracker.
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
    EXPECT_NE(content->taskActivityEditorPopover(), nullptr);
}

TEST_F(MainWindowCommandsTest, StartWithoutATrackerLogsAlertsAndShowsNoPopover)
{
    send(QStringLiteral("startTaskActivity:"), &item(QStringLiteral("startTaskActivity:")));
    EXPECT_EQ(recorded.count(QStringLiteral("MainWindowController.startTaskActivityMenuItemPressed")), 1);
    EXPECT_EQ(recorded.count(QStringLiteral("MainWindowContentViewController.startTaskActivity")), 0);
    EXPECT_EQ(content->taskActivityEditorPopover(), nullptr);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !alerts->shownAlerts().isEmpty(); }));
    const platform::ui::Alert& alert = alerts->shownAlerts().front();
    EXPECT_EQ(alert.messageText,
              QStringLiteral(
                  "Please make sure the Zelmor tracker app is running before starting and stopping timers."));
    EXPECT_EQ(
        alert.informativeText,
        QStringLiteral("You can launch the tracker app from the \"Zelmor\" menu. You can also have it launch "
                       "automatically at login in the Zelmor preferences."));
    // A sheet on the main window.
    EXPECT_EQ(alerts->sheetWindows(), QList<QWidget*>{window->window()});

    // With a tracker the start popover opens.
    startTracker();
    send(QStringLiteral("startTaskActivity:"), window->startTaskActivityButton());
    EXPECT_EQ(recorded.count(QStringLiteral("MainWindowController.startTaskActivityButtonPressed")), 1);
    EXPECT_EQ(recorded.count(QStringLiteral("MainWindowContentViewController.startTaskActivity")), 1);
    EXPECT_NE(content->taskActivityEditorPopover(), nullptr);
    EXPECT_EQ(alerts->shownAlerts().size(), 1);
}

TEST_F(MainWindowCommandsTest, StopAsksTheTrackerOnceAndChangesNothingItself)
{
    auto& bus = platform::DistributedNotificationCenter::defaultCenter();
    if (!bus.isAvailable()) GTEST_SKIP() << "no session bus";
    int stops = 0;
    bool marker = false;
    const auto stopToken = bus.addObserver(ZelmorUI::OngoingTaskActivityManager::stopNotification(),
                                           [&](const QString&, const QVariantMap&) { ++stops; });
    const auto markerToken = bus.addObserver(QStringLiteral("MainWindowCommandsTestMarker"),
                                             [&](const QString&, const QVariantMap&) { marker = true; });
    const auto settle = [&] {
        marker = false;
        bus.post(QStringLiteral("MainWindowCommandsTestMarker"));
        ASSERT_TRUE(zelmor::test::waitUntil([&] { return marker; }));
    };

    // Nothing runs: nothing happens, not even the alert.
    send(QStringLiteral("stopTaskActivity:"), nullptr);
    settle();
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());

    const TaskActivity running = addEntry(1, std::nullopt, QStringLiteral("Running"));
    // A timer but no tracker: the alert, no request.
    send(QStringLiteral("stopTaskActivity:"), nullptr);
    settle();
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return alerts->shownAlerts().size() == 1; }));

    startTracker();
    recorded.events.clear();
    send(QStringLiteral("stopTaskActivity:"), &item(QStringLiteral("stopTaskActivity:")));
    settle();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(recorded.events.empty());
    EXPECT_EQ(TaskActivity::fetch(*db, running.id, false), running) << "the tracker stops it, not the window";
    bus.removeObserver(stopToken);
    bus.removeObserver(markerToken);
}

TEST_F(MainWindowCommandsTest, TheStartShortcutMovesToTheStopItemWhileATimerRuns)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setStartTaskShortcut(
        ZelmorLegacy::HelperPreferences::Shortcut{Qt::Key_T, quint64(Qt::ControlModifier | Qt::AltModifier)});
    MenuItem& start = item(QStringLiteral("startTaskActivity:"));
    MenuItem& stop = item(QStringLiteral("stopTaskActivity:"));
    MenuItem& edit = item(QStringLiteral("editLatestTaskActivity:"));

    EXPECT_TRUE(validate(start));
    EXPECT_EQ(start.title(), QStringLiteral("Start Timer…"));
    EXPECT_EQ(start.keyEquivalent(), QStringLiteral("T"));
    EXPECT_EQ(start.keyEquivalentModifierMask(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(validate(stop));
    EXPECT_TRUE(stop.keyEquivalent().isEmpty());
    EXPECT_TRUE(validate(edit));
    EXPECT_EQ(edit.title(), QStringLiteral("Edit Latest Time Entry…"));

    addEntry(1, std::nullopt, QStringLiteral("Running"));
    EXPECT_TRUE(validate(start));
    EXPECT_EQ(start.title(), QStringLiteral("Switch Timer…"));
    EXPECT_TRUE(start.keyEquivalent().isEmpty());
    EXPECT_EQ(start.keyEquivalentModifierMask(), Qt::NoModifier);
    EXPECT_TRUE(validate(stop));
    EXPECT_EQ(stop.keyEquivalent(), QStringLiteral("T"));
    EXPECT_EQ(stop.keyEquivalentModifierMask(), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(validate(edit));
    EXPECT_EQ(edit.title(), QStringLiteral("Edit Running Timer…"));

    // A stored shortcut that is no key combination gives no key equivalent.
    ZelmorLegacy::HelperPreferences::sharedInstance().setStartTaskShortcut(
        ZelmorLegacy::HelperPreferences::Shortcut{Qt::Key_Shift, 0});
    EXPECT_TRUE(validate(stop));
    EXPECT_TRUE(stop.keyEquivalent().isEmpty());
}

TEST_F(MainWindowCommandsTest, PastDaysByTagAndTheirCheckMark)
{
    CustomizedDateRangePickerView* picker = window->dateRangePicker();
    ASSERT_NE(picker, nullptr);
    const platform::ui::DateRange before = picker->dateRange();
    MenuItem zero(QStringLiteral("Past 0 Days"), QStringLiteral("selectPastDays:"));
    MenuItem seven(QStringLiteral("Past 7 Days"), QStringLiteral("selectPastDays:"));
    seven.setTag(7);

    send(QStringLiteral("selectPastDays:"), &zero);
    EXPECT_EQ(picker->dateRange(), before);
    EXPECT_TRUE(validate(zero));
    EXPECT_EQ(zero.state(), MenuItem::State::off);
    EXPECT_TRUE(validate(seven));
    EXPECT_EQ(seven.state(), MenuItem::State::off);

    send(QStringLiteral("selectPastDays:"), &seven);
    EXPECT_EQ(picker->dateRange().kind(), platform::ui::DateRange::Kind::pastNDays);
    EXPECT_EQ(picker->dateRange().days(), 7);
    EXPECT_TRUE(validate(seven));
    EXPECT_EQ(seven.state(), MenuItem::State::on);
    EXPECT_EQ(zero.state(), MenuItem::State::off);
    // A shortcut needs a menu item: a button says nothing about a range.
    QToolButton button;
    send(QStringLiteral("selectToday:"), &button);
    EXPECT_EQ(picker->dateRange().days(), 7);
}

TEST_F(MainWindowCommandsTest, TimelineCommandsNeedAPageThatShowsTheTimeline)
{
    window->selectLayout(3);
    ASSERT_EQ(content->layout(), window->allLayouts()[3]);
    ZelmorUI::TimelineView* timeline = content->timelineViewController()->timelineView();
    const int step = timeline->zoomStep();
    MenuItem& zoomIn = item(QStringLiteral("zoomTimelineIn:"));
    EXPECT_FALSE(validate(zoomIn));
    EXPECT_FALSE(validate(item(QStringLiteral("zoomTimelineOut:"))));
    EXPECT_FALSE(validate(item(QStringLiteral("toggleTimelineOrientation:"))));
    send(QStringLiteral("zoomTimelineIn:"), &zoomIn);
    EXPECT_EQ(timeline->zoomStep(), step);

    // The page items: Teams is shown and checked, the others not.
    MenuItem& teams = item(QStringLiteral("selectMainWindowTab:"), 3);
    MenuItem& activities = item(QStringLiteral("selectMainWindowTab:"), 0);
    EXPECT_TRUE(validate(teams));
    EXPECT_FALSE(teams.isHidden());
    EXPECT_EQ(teams.state(), MenuItem::State::on);
    EXPECT_TRUE(validate(activities));
    EXPECT_EQ(activities.state(), MenuItem::State::off);
}

TEST_F(MainWindowCommandsTest, ShowingFiltersTwiceOpensOnePopover)
{
    QToolButton* button = window->showFiltersButton();
    ASSERT_NE(button, nullptr);
    window->window()->show();
    send(QStringLiteral("showFilters:"), button);
    platform::ui::Popover* popover = window->filterListPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->behavior(), platform::ui::Popover::Behavior::transient);
    EXPECT_EQ(popover->contentViewController(),
              static_cast<platform::ui::ViewController*>(window->filterListController()));

    send(QStringLiteral("showFilters:"), button);
    EXPECT_EQ(window->filterListPopover(), popover);
    EXPECT_EQ(recorded.count(QStringLiteral("MainWindowController.showFilters")), 1);

    // Closed, it opens again, below the sending view.
    popover->close();
    QToolButton elsewhere(window->window());
    send(QStringLiteral("showFilters:"), &elsewhere);
    ASSERT_NE(window->filterListPopover(), nullptr);
    EXPECT_EQ(window->filterListPopover()->positioningView(), &elsewhere);
    EXPECT_EQ(window->filterListPopover()->shownEdge(), platform::ui::PopoverEdge::bottom);
    EXPECT_EQ(recorded.count(QStringLiteral("MainWindowController.showFilters")), 2);
    window->filterListPopover()->close();

    // From the menu: at the top of the window's content.
    send(QStringLiteral("showFilters:"), &item(QStringLiteral("showFilters:")));
    ASSERT_NE(window->filterListPopover(), nullptr);
    EXPECT_EQ(window->filterListPopover()->positioningView(),
              qobject_cast<QMainWindow*>(window->window())->centralWidget());
    EXPECT_EQ(window->filterListPopover()->positioningRect().height(), 1);
    window->filterListPopover()->close();
}

TEST_F(MainWindowCommandsTest, EntriesFromAListOfferTheOneSelectedProject)
{
    ZelmorDatabase::Project design;
    design.id = 11;
    design.title = QStringLiteral("Design");
    ZelmorDatabase::Project writing;
    writing.id = 12;
    writing.title = QStringLiteral("Writing");
    const auto holder = std::make_shared<const ZelmorDatabase::ProjectsHolder>(
        std::nullopt, std::vector<ZelmorDatabase::Project>{design, writing});
    window->projectGroupingList()->setModels(MainWindowController::makeProjectListViewModels(
        {holder}, db, {}, false, platform::rx::just(ZelmorDatabase::ItemDurations()),
        platform::rx::just(std::vector<TaskActivity>())));
    GroupingListViewController* list = content->projectListController();
    ASSERT_NE(list, nullptr);
    const auto* designRow = window->projectGroupingList()->element(QStringLiteral("project:11"));
    const auto* writingRow = window->projectGroupingList()->element(QStringLiteral("project:12"));
    ASSERT_TRUE(designRow && writingRow);

    list->select({designRow}, false);
    ASSERT_EQ(list->clickedOrSelectedItems().size(), 1u);
    const auto one = window->suggestedProjectForSelectedActivities();
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->id, 11);

    list->select({designRow, writingRow}, false);
    ASSERT_EQ(list->clickedOrSelectedItems().size(), 2u);
    EXPECT_EQ(window->suggestedProjectForSelectedActivities(), std::nullopt);
}

TEST_F(MainWindowCommandsTest, TheOtherRowsOfTheValidationTable)
{
    // Loading decides the two commands over all activities.
    for (const char* action : {"createTasksFromAllActivities:", "reapplyAllRules:"}) {
        content->hasFinishedLoadingActivitiesRelay().accept(false);
        EXPECT_FALSE(validate(item(QString::fromLatin1(action)))) << action;
        content->hasFinishedLoadingActivitiesRelay().accept(true);
        EXPECT_TRUE(validate(item(QString::fromLatin1(action)))) << action;
    }

    MenuItem& archived = item(QStringLiteral("toggleArchivedProjectVisibilityGlobally:"));
    EXPECT_TRUE(validate(archived));
    EXPECT_EQ(archived.state(), MenuItem::State::off);
    send(archived.action(), &archived);
    EXPECT_TRUE(window->projectGroupingList()->displaysArchivedElements());
    EXPECT_TRUE(validate(archived));
    EXPECT_EQ(archived.state(), MenuItem::State::on);

    // The Activities modes are checked by the page's selected segment.
    window->selectLayout(0);
    platform::ui::SegmentedControl* modes = window->linkTargets().activitiesModeSegment();
    ASSERT_NE(modes, nullptr);
    MenuItem& chronological = item(QStringLiteral("selectDetailLayoutWithMode:"), 2);
    MenuItem& unified = item(QStringLiteral("selectDetailLayoutWithMode:"), 0);
    send(chronological.action(), &chronological);
    EXPECT_EQ(modes->selectedSegment(), 2);
    EXPECT_TRUE(validate(chronological));
    EXPECT_EQ(chronological.state(), MenuItem::State::on);
    EXPECT_TRUE(validate(unified));
    EXPECT_EQ(unified.state(), MenuItem::State::off);
    window->selectLayout(2);
    EXPECT_TRUE(validate(chronological));
    EXPECT_EQ(chronological.state(), MenuItem::State::off) << "another page";

    MenuItem noAction(QStringLiteral("Heading"));
    EXPECT_TRUE(validate(noAction));
}

TEST_F(MainWindowCommandsTest, TheOrientationToggleSwitchesLogsAndShowsWhereItLeads)
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setTimelineOrientation(
        ZelmorUI::Orientation::horizontal);
    const ZelmorUI::Orientation before = content->timelineOrientation().value();
    const ZelmorUI::Orientation after = before == ZelmorUI::Orientation::horizontal
                                            ? ZelmorUI::Orientation::vertical
                                            : ZelmorUI::Orientation::horizontal;
    send(QStringLiteral("toggleTimelineOrientation:"), nullptr);
    EXPECT_EQ(content->timelineOrientation().value(), after);
    const auto* event = recorded.last(QStringLiteral("MainWindowController.toggleTimelineOrientation"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->attributes.value(QStringLiteral("newOrientation")).toString(),
              ZelmorUI::printedName(after));
    EXPECT_EQ(event->samplingFrequency, 1.0);

    platform::ui::ToolbarItem* orientationItem = window->toggleTimelineOrientationItem();
    ASSERT_NE(orientationItem, nullptr);
    window->updateOrientationItemImage(ZelmorUI::Orientation::horizontal);
    EXPECT_EQ(orientationItem->property("symbolName").toString(),
              QStringLiteral("timeline.orientation.vertical"));
    window->updateOrientationItemImage(ZelmorUI::Orientation::vertical);
    EXPECT_EQ(orientationItem->property("symbolName").toString(),
              QStringLiteral("timeline.orientation.horizontal"));
}

TEST_F(MainWindowCommandsTest, OpeningAMenuValidatesItThroughTheWindow)
{
    auto* application = platform::ui::Application::shared();
    std::unique_ptr<platform::ui::Application> own;
    if (!application) application = (own = std::make_unique<platform::ui::Application>()).get();
    application->setFirstResponder(window.get());
    addEntry(1, std::nullopt, QStringLiteral("Running"));

    platform::ui::Menu& timer = *item(QStringLiteral("startTaskActivity:")).menu();
    timer.willOpen();
    EXPECT_EQ(item(QStringLiteral("startTaskActivity:")).title(), QStringLiteral("Switch Timer…"));
    EXPECT_TRUE(item(QStringLiteral("stopTaskActivity:")).isEnabled());
    timer.didClose();
    application->setFirstResponder(nullptr);
}
