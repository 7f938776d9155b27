#include "app/shell/MainWindowController.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/MainWindowSetUp.h"
#include "app/shell/MainWindowToolbar.h"
#include "app/shell/NoDataView.h"
#include "app/shell/pages/DetailLayout.h"
#include "app/shell/pages/OverviewLayout.h"
#include "app/shell/pages/ReportsLayout.h"
#include "app/shell/pages/TeamsLayout.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "app/shell/window/MainWindowInterface.h"
#include "app/shell/window/SidebarContentController.h"
#include "app/shell/window/SidebarViewController.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityListDerivedValues.h"
#include "components/ui/ActivityListViewModel.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/DeviceSelectionButtonController.h"
#include "components/ui/Hint.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/ProjectAndTimeHeaderView.h"
#include "components/ui/ProjectGroupingListViewModel.h"
#include "components/ui/ScreenDurationTracker.h"
#include "components/ui/TimelineDataSource.h"
#include "components/ui/TimelineView.h"
#include "components/ui/TimelineViewController.h"
#include "components/ui/UnassignedAppearance.h"
#include "components/ui/UnfilteredActivityListViewModel.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Share.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/Popover.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SplitViewItem.h"
#include "platform/ui/ToolbarItem.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString hiddenLayoutIdentifiersKey = QStringLiteral("MainWindowController_hiddenLayoutIdentifiers");
const QString mostRecentLayoutIndexKey = QStringLiteral("MainWindowController_mostRecentLayoutIndex");

// The stored hidden list; none when unset or not a list of strings.
std::optional<QStringList> storedHiddenLayoutIdentifiers()
{
    const QVariant stored =
        ZelmorLegacy::MainAppPreferences::sharedInstance().object(hiddenLayoutIdentifiersKey);
    if (stored.typeId() == QMetaType::QStringList) return stored.toStringList();
    if (stored.typeId() != QMetaType::QVariantList) return std::nullopt;
    QStringList identifiers;
    for (const QVariant& value : stored.toList()) {
        if (value.typeId() != QMetaType::QString) return std::nullopt;
        identifiers << value.toString();
    }
    return identifiers;
}

// The tag of a menu item, a toolbar item or any object with a "tag" property.
std::optional<qint64> senderTag(const QObject* sender)
{
    if (const auto* item = qobject_cast<const platform::ui::MenuItem*>(sender)) return item->tag();
    if (const auto* item = qobject_cast<const platform::ui::ToolbarItem*>(sender)) return item->tag();
    if (sender) {
        bool ok = false;
        const qint64 tag = sender->property("tag").toLongLong(&ok);
        if (ok) return tag;
    }
    return std::nullopt;
}

std::unique_ptr<platform::OperationQueue> makeQueue(const QString& name)
{
    auto queue = std::make_unique<platform::OperationQueue>();
    queue->setName(name);
    queue->setQualityOfService(platform::QualityOfService::UserInitiated);
    return queue;
}

} // namespace

MainWindowController::MainWindowController(QObject* parent)
    : WindowController(parent), m_batchCreateTaskPreviewFactory([](auto&&...) {
          return platform::rx::just(std::vector<ZelmorDatabase::DateRangeHolder>());
      }),
      m_leftSidebarTrackingSeparatorIdentifier(MainWindowToolbar::leftSidebarTrackingSeparatorPrefix() +
                                               QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    m_filterListController.reset(GroupingListViewController::fromStoryboard());
    m_backgroundQueue = makeQueue(QStringLiteral("Data processing queue"));
    m_prefetchQueue = makeQueue(QStringLiteral("Data prefetching queue"));
    m_projectGroupingList = std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    m_filterGroupingList = std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    m_overviewLayout = std::make_unique<OverviewLayout>();
    m_detailLayout = std::make_unique<DetailLayout>();
    m_reportsLayout = std::make_unique<ReportsLayout>();
    m_teamsLayout = std::make_unique<TeamsLayout>();

    addAction(QStringLiteral("selectMainWindowTab:"),
              [this](QObject* sender) { selectMainWindowTab(sender); });
    addAction(QStringLiteral("selectDetailLayoutWithMode:"),
              [this](QObject* sender) { selectDetailLayoutWithMode(sender); });
    connect(this, &WindowController::windowDidBecomeKey, this, &MainWindowController::windowBecameKey);
    connect(this, &WindowController::windowDidResignKey, this, &MainWindowController::windowResignedKey);

    m_linkTargets.dateRangePicker = [this]() -> platform::ui::DateRangePickerView* {
        return m_dateRangePicker;
    };
    m_linkTargets.selectLayout = [this](int index) { selectLayout(index); };
    m_linkTargets.activitiesModeSegment = [this] { return m_detailLayout->modeSegment(); };
    m_linkTargets.activitiesSegmentSelected = [this](platform::ui::SegmentedControl& sender) {
        m_detailLayout->segmentSelected(sender);
    };
    m_linkTargets.projectListController = [this]() -> GroupingListViewController* {
        MainWindowContentViewController* content = contentViewControllerIfLoaded();
        return content ? content->projectListController() : nullptr;
    };
    // The time-entry editor link and the batch-creation preview.
    MainWindowContentViewController::installTimeEntrySeams(*this);
}

MainWindowController::~MainWindowController()
{
    // Subscriptions first; then the interface, whose content and sidebar point at
    // the pages, goes before the pages do. Its views may be gone already (a window
    // whose content was replaced), so nothing here touches them.
    m_disposeBag.dispose();
    if (SidebarViewController* sidebar = sidebarViewController()) sidebar->setDelegate(nullptr);
    delete m_headerView.data();
    setContentViewController(nullptr);
    m_interface.reset();
    for (MainWindowLayout* layout : allLayouts())
        layout->setDelegate(nullptr);
}

void MainWindowController::setMainMenu(platform::ui::Menu* menu)
{
    if (m_mainMenu) disconnect(m_mainMenu, nullptr, this, nullptr);
    m_mainMenu = menu;
    if (m_mainMenu)
        connect(m_mainMenu, &platform::ui::Menu::itemsChanged, this, &MainWindowController::installMenuBar);
    if (isWindowLoaded()) installMenuBar();
}

QWidget* MainWindowController::loadWindow()
{
    m_interface = std::make_unique<MainWindowInterface>();
    MainWindowInterface& ui = *m_interface;
    QMainWindow* window = ui.window();
    m_dateRangePicker = ui.dateRangePicker();
    m_dateRangePickerItem = ui.dateRangePickerItem();
    m_searchField = ui.searchField();
    m_addTaskActivityButton = ui.addTaskActivityButton();
    m_addTaskActivityItem = ui.addTaskActivityItem();
    m_startTaskActivityButton = ui.startTaskActivityButton();
    m_startTaskActivityItem = ui.startTaskActivityItem();
    m_deviceSelectionButton = ui.deviceSelectionButton();
    m_deviceSelectionItem = ui.deviceSelectionItem();
    m_showFiltersButton = ui.showFiltersButton();
    m_progressIndicator = ui.progressIndicator();
    m_toggleTimelineOrientationItem = ui.toggleTimelineOrientationItem();
    m_leftSpacerItem = ui.leftSpacerItem();
    m_searchFieldItem = ui.searchFieldItem();
    setContentViewController(&ui.sidebarViewController());
    return window;
}

void MainWindowController::installMenuBar()
{
    auto* window = qobject_cast<QMainWindow*>(this->window());
    if (!window) return;
    QMenuBar* bar = window->menuBar();
    for (QAction* action : bar->actions())
        bar->removeAction(action);
    if (!m_mainMenu) return;
    for (platform::ui::MenuItem* item : m_mainMenu->items())
        if (item->submenu() && !item->isHidden()) bar->addMenu(item->submenu()->qMenu());
}

CustomizedDateRangePickerView* MainWindowController::dateRangePicker() const
{
    return m_dateRangePicker;
}
platform::ui::ToolbarItem* MainWindowController::dateRangePickerItem() const
{
    return m_dateRangePickerItem;
}
QLineEdit* MainWindowController::searchField() const
{
    return m_searchField;
}
platform::ui::Toolbar* MainWindowController::toolbar() const
{
    return m_interface ? &m_interface->toolbar() : nullptr;
}

void MainWindowController::setSearchField(QLineEdit* field)
{
    m_searchField = field;
}
QToolButton* MainWindowController::addTaskActivityButton() const
{
    return m_addTaskActivityButton;
}
platform::ui::ToolbarItem* MainWindowController::addTaskActivityItem() const
{
    return m_addTaskActivityItem;
}
QToolButton* MainWindowController::startTaskActivityButton() const
{
    return m_startTaskActivityButton;
}
platform::ui::ToolbarItem* MainWindowController::startTaskActivityItem() const
{
    return m_startTaskActivityItem;
}
QToolButton* MainWindowController::deviceSelectionButton() const
{
    return m_deviceSelectionButton;
}
platform::ui::ToolbarItem* MainWindowController::deviceSelectionItem() const
{
    return m_deviceSelectionItem;
}
QToolButton* MainWindowController::showFiltersButton() const
{
    return m_showFiltersButton;
}
QProgressBar* MainWindowController::progressIndicator() const
{
    return m_progressIndicator;
}
platform::ui::ToolbarItem* MainWindowController::toggleTimelineOrientationItem() const
{
    return m_toggleTimelineOrientationItem;
}
platform::ui::ToolbarItem* MainWindowController::leftSpacerItem() const
{
    return m_leftSpacerItem;
}
platform::ui::ToolbarItem* MainWindowController::searchFieldItem() const
{
    return m_searchFieldItem;
}

void MainWindowController::setDb(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db)
{
    m_db = std::move(db);
    // The history records from its first use on: start it with the window.
    if (m_db) m_db->undoStack();
}

void MainWindowController::setTasksAvailable(bool available)
{
    if (m_tasksAvailable == available) return;
    m_tasksAvailable = available;
    Q_EMIT tasksAvailableChanged(available);
}

void MainWindowController::setAddTaskButtonEnabled(bool enabled)
{
    if (m_addTaskButtonEnabled == enabled) return;
    m_addTaskButtonEnabled = enabled;
    Q_EMIT addTaskButtonEnabledChanged(enabled);
}

std::vector<MainWindowLayout*> MainWindowController::allLayouts() const
{
    return {m_detailLayout.get(), m_overviewLayout.get(), m_reportsLayout.get(), m_teamsLayout.get()};
}

std::vector<MainWindowLayout*> MainWindowController::visibleLayouts() const
{
    const QStringList list = storedHiddenLayoutIdentifiers().value_or(QStringList());
    const QSet<QString> hidden(list.begin(), list.end());
    std::vector<MainWindowLayout*> visible;
    for (MainWindowLayout* layout : allLayouts())
        if (!hidden.contains(layout->layoutIdentifier())) visible.push_back(layout);
    return visible;
}

SidebarViewController* MainWindowController::sidebarViewController() const
{
    return qobject_cast<SidebarViewController*>(contentViewController());
}

SidebarContentController* MainWindowController::sidebarContentController() const
{
    SidebarViewController* sidebar = sidebarViewController();
    return sidebar ? sidebar->sidebarContentController() : nullptr;
}

MainWindowContentViewController* MainWindowController::contentViewControllerIfLoaded() const
{
    SidebarViewController* sidebar = sidebarViewController();
    if (!sidebar || !sidebar->mainItem()) return nullptr;
    return qobject_cast<MainWindowContentViewController*>(sidebar->mainItem()->viewController());
}

void MainWindowController::prepareLayouts(
    MainWindowContentViewController& contentViewController, QWidget* headerView,
    platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
    platform::rx::Observable<platform::ui::DateRange> presentedDateRange,
    ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList,
    platform::rx::Observable<std::optional<QString>> searchQuery,
    platform::rx::Observable<DeviceFilter> deviceFilter,
    platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>> timelineSelection,
    platform::rx::Observable<ZelmorDatabase::ItemDurations> itemDurations,
    platform::OperationQueue* queueForLongRunningTasks)
{
    using platform::rx::SubjectLifetimeScope;
    ZelmorUI::ActivityListViewModel& activityList = contentViewController.activityList();
    m_derivedValues =
        std::make_unique<ZelmorUI::ActivityListDerivedValues>(activityList, queueForLongRunningTasks);

    const auto predicateOf = [](const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& model) {
        const std::weak_ptr<ZelmorUI::CombinedGroupingListViewModel> weak = model;
        return model->selectedElements().asObservable().map(
            [weak](const Elements&) -> std::optional<ZelmorDatabase::Predicate> {
                const auto alive = weak.lock();
                return alive ? alive->selectionPredicate() : std::nullopt;
            });
    };
    const auto noDataView =
        makeNoDataView(contentViewController.timelineDataSource(), m_derivedValues->totalDurationObservable(),
                       searchQuery, predicateOf(m_filterGroupingList), predicateOf(m_projectGroupingList),
                       deviceFilter, timelineSelection);
    const QPointer<QWidget> header = headerView;
    m_noDataSectionsWithoutHeader =
        noDataView.map([](const QPointer<QWidget>& view) { return noDataSections(view); })
            .distinctUntilChanged()
            .share(1);
    m_noDataSectionsWithHeader =
        noDataView.map([header](const QPointer<QWidget>& view) { return noDataSections(view, header); })
            .distinctUntilChanged()
            .share(1);
    m_disposeBag.insert(m_noDataSectionsWithoutHeader->subscribe());
    m_disposeBag.insert(m_noDataSectionsWithHeader->subscribe());

    const auto durationThreshold = ZelmorLegacy::MainAppPreferences::sharedInstance()
                                       .activityDurationThresholdObservable()
                                       .distinctUntilChanged()
                                       .share(1)
                                       .withoutDependencies();
    const auto selectedProjects = m_projectGroupingList->selectedElements().asObservable();
    QWidget* window = this->window();

    m_overviewLayout->prepare(m_db, this, dateRange, activityList, unfilteredActivityList, selectedProjects,
                              *m_noDataSectionsWithoutHeader, window, queueForLongRunningTasks);
    m_detailLayout->prepare(m_db, dateRange, activityList, contentViewController.timelineDataSource(),
                            unfilteredActivityList, selectedProjects, durationThreshold, headerView,
                            *m_noDataSectionsWithHeader, window, queueForLongRunningTasks);
    m_reportsLayout->prepare(m_db, dateRange, presentedDateRange, activityList, unfilteredActivityList,
                             durationThreshold, selectedProjects, headerView, *m_noDataSectionsWithHeader,
                             queueForLongRunningTasks);
    m_teamsLayout->prepare(m_db, m_teamsLayout->active().asObservable());
    updateSidebarItems();
    m_disposeBag.insert(itemDurations.subscribe(
        this, [](MainWindowController& self, const ZelmorDatabase::ItemDurations& durations) {
            self.considerTaskSuggestionsHint(durations);
        }));
}

void MainWindowController::updateSidebarItems()
{
    SidebarViewController* sidebar = sidebarViewController();
    if (!sidebar) return;
    // The delegate comes first, so that the row the new items select shows its page.
    sidebar->setDelegate(this);
    SidebarContentController* list = sidebar->sidebarContentController();
    if (!list) return;
    QList<SidebarItem*> items;
    for (MainWindowLayout* layout : visibleLayouts())
        items << layout;
    list->setItems(items);
    MainWindowContentViewController* content = contentViewControllerIfLoaded();
    list->setExtraViewController(content ? content->projectListController() : nullptr);
}

void MainWindowController::selectLayout(int index)
{
    const std::vector<MainWindowLayout*> all = allLayouts();
    if (index < 0 || index >= int(all.size())) return;
    MainWindowLayout* layout = all[size_t(index)];
    const std::vector<MainWindowLayout*> visible = visibleLayouts();
    const auto found = std::find(visible.begin(), visible.end(), layout);
    SidebarContentController* list = sidebarContentController();
    platform::ui::OutlineView* table = list ? list->tableView() : nullptr;
    if (found != visible.end()) {
        if (table) table->selectRowIndexes({int(found - visible.begin())}, false);
        return;
    }
    // A hidden page is shown without a row.
    if (table) table->deselectAll();
    if (MainWindowContentViewController* content = contentViewControllerIfLoaded())
        content->setLayout(layout);
}

void MainWindowController::selectMainWindowTab(QObject* sender)
{
    if (const auto tag = senderTag(sender); tag && *tag >= 0 && *tag <= 3) selectLayout(int(*tag));
}

void MainWindowController::selectDetailLayoutWithModeIndex(int modeIndex)
{
    selectLayout(0);
    platform::ui::SegmentedControl* segment = m_detailLayout->modeSegment();
    if (!segment) return;
    segment->setSelectedSegment(modeIndex);
    m_detailLayout->segmentSelected(*segment);
}

void MainWindowController::selectDetailLayoutWithMode(QObject* sender)
{
    if (const auto tag = senderTag(sender); tag && *tag >= 0 && *tag <= std::numeric_limits<int>::max())
        selectDetailLayoutWithModeIndex(int(*tag));
}

void MainWindowController::didSelectItem(SidebarItem& item)
{
    if (MainWindowContentViewController* content = contentViewControllerIfLoaded())
        content->setLayout(dynamic_cast<MainWindowLayout*>(&item));
    updateScreenDurationTracking();
}

void MainWindowController::requestedToHideItem(SidebarViewController& sidebarViewController,
                                               SidebarItem& item)
{
    const auto* layout = dynamic_cast<const MainWindowLayout*>(&item);
    if (!layout) return;
    const QString identifier = layout->layoutIdentifier();
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("MainWindowController.requestedToHideItem"),
                                             {{QStringLiteral("layoutIdentifier"), identifier}}, 1.0);
    QStringList hidden = storedHiddenLayoutIdentifiers().value_or(QStringList());
    if (!hidden.contains(identifier)) hidden << identifier;
    hidden.removeDuplicates();
    std::sort(hidden.begin(), hidden.end());
    ZelmorLegacy::MainAppPreferences::sharedInstance().setObject(QVariant(hidden),
                                                                 hiddenLayoutIdentifiersKey);
    if (SidebarContentController* list = sidebarViewController.sidebarContentController()) {
        QList<SidebarItem*> items;
        for (MainWindowLayout* visible : visibleLayouts())
            items << visible;
        list->setItems(items);
    }
}

void MainWindowController::saveMostRecentLayoutIndex(const MainWindowLayout* layout)
{
    const std::vector<MainWindowLayout*> visible = visibleLayouts();
    const auto found = std::find(visible.begin(), visible.end(), layout);
    if (found == visible.end()) return;
    ZelmorLegacy::MainAppPreferences::sharedInstance().setInt(qint64(found - visible.begin()),
                                                              mostRecentLayoutIndexKey);
}

void MainWindowController::considerTaskSuggestionsHint(const ZelmorDatabase::ItemDurations& durations)
{
    const std::optional<double> unassigned = durations.unassigned();
    if (!unassigned) return;
    if (durations.total() < ZelmorUI::UnassignedAppearance::minimumTotalTimeToColorItem) return;
    if (*unassigned > 0.2 * durations.total()) return;
    const QPointer<MainWindowController> self = this;
    ZelmorUI::Hint::clickTaskSuggestions().enqueue([self]() -> std::optional<ZelmorUI::HintAnchor> {
        MainWindowContentViewController* content = self ? self->contentViewControllerIfLoaded() : nullptr;
        if (!content ||
            content->timelineDisplay() != MainWindowContentViewController::TimelineDisplay::showsTimeline)
            return std::nullopt;
        ZelmorUI::TimelineViewController* timeline = content->timelineViewController();
        QWidget* view = timeline ? timeline->timelineView() : nullptr;
        if (!view) return std::nullopt;
        return ZelmorUI::HintAnchor{view, view->rect()};
    });
}

void MainWindowController::reloadListsForAppearanceChange()
{
    if (MainWindowContentViewController* content = contentViewControllerIfLoaded())
        if (GroupingListViewController* list = content->projectListController())
            if (auto* outline = list->outlineView()) outline->reloadData();
    if (m_filterListController)
        if (auto* outline = m_filterListController->outlineView()) outline->reloadData();
}

void MainWindowController::updateScreenDurationTracking()
{
    std::optional<QString> identifier;
    if (MainWindowContentViewController* content = contentViewControllerIfLoaded())
        if (MainWindowLayout* layout = content->layout()) identifier = layout->contentIdentifier();
    MainWindowSetUp::updateScreenDurationTracking(m_screenDurationTracker, identifier, isKeyWindow());
}

void MainWindowController::windowBecameKey()
{
    m_didBecomeKeyBefore = true;
    m_windowDidBecomeKeySubject.onNext();
    updateScreenDurationTracking();
}

void MainWindowController::windowResignedKey()
{
    updateScreenDurationTracking();
}

QUndoStack* MainWindowController::windowWillReturnUndoManager()
{
    return m_db ? m_db->undoStack() : nullptr;
}

void MainWindowController::setBatchCreateTaskPreviewFactory(BatchCreateTaskPreviewFactory factory)
{
    m_batchCreateTaskPreviewFactory = std::move(factory);
}

ZelmorUI::ProjectAndTimeHeaderView* MainWindowController::headerView() const
{
    return m_headerView;
}

ZelmorUI::ProjectAndTimeHeaderView* MainWindowController::setUpBindings(
    MainWindowContentViewController& contentViewController,
    platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
    ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList,
    platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>> timeFilter,
    platform::OperationQueue* queueForLongRunningTasks)
{
    auto* header = new ZelmorUI::ProjectAndTimeHeaderView;
    delete m_headerView.data();
    m_headerView = header;

    const auto layouts = contentViewController.layoutVariable().asObservable();
    m_totalVisibleDuration =
        layouts.filter([](MainWindowLayout* layout) { return layout != nullptr; })
            .flatMapLatest([](MainWindowLayout* layout) { return layout->totalVisibleDurationObservable(); })
            .share(1);
    const auto selectedProjects = m_projectGroupingList->selectedElements().asObservable();
    const auto appActivities = contentViewController.activityList().filteredAppActivities().map(
        [](const ZelmorUI::ActivityListViewModel::FilteredAppActivities& holder) {
            return holder.effectiveElements();
        });
    const auto taskActivities =
        unfilteredActivityList
            ? unfilteredActivityList->normalTaskActivities().asObservable().map(
                  [](const ZelmorUI::UnfilteredActivityListViewModel::TaskActivities& holder) {
                      return holder.elements();
                  })
            : platform::rx::just(std::vector<ZelmorDatabase::TaskActivity>());
    const auto preview = m_batchCreateTaskPreviewFactory(selectedProjects, appActivities, taskActivities,
                                                         dateRange, queueForLongRunningTasks)
                             .share(1);
    contentViewController.timelineDataSource().connectBatchCreateTaskPreviewObservable(preview);

    const auto previewEnabled = layouts.map(
        [](MainWindowLayout* layout) { return layout && layout->batchCreateTaskPreviewEnabled(); });
    const auto accessoryView = layouts.map([](MainWindowLayout* layout) {
        return QPointer<QWidget>(layout ? layout->accessoryView() : nullptr);
    });
    const auto total = m_totalVisibleDuration->map([](const TotalVisibleDuration& visible) {
        return ZelmorUI::ProjectAndTimeHeaderView::Total{visible.duration, visible.includedActivityTypes};
    });
    header->prepare(m_db, total, selectedProjects, dateRange, timeFilter,
                    contentViewController.dateRangesForSelectedActivities().asObservable(), previewEnabled,
                    preview, accessoryView, &contentViewController, queueForLongRunningTasks);
    return header;
}

std::vector<std::shared_ptr<ZelmorUI::GroupingListViewModel>> MainWindowController::makeProjectListViewModels(
    const std::vector<std::shared_ptr<const ZelmorDatabase::ProjectsHolder>>& holders,
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    const QHash<int64_t, ZelmorDatabase::TeamMembership>& membershipsByTeam, bool userHasTeams,
    platform::rx::Observable<ZelmorDatabase::ItemDurations> totalDurationsByElement,
    platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> normalTaskActivities)
{
    std::vector<std::shared_ptr<ZelmorUI::GroupingListViewModel>> models;
    models.reserve(holders.size());
    for (const auto& holder : holders) {
        std::optional<ZelmorDatabase::TeamMembership> membership;
        const std::optional<int64_t> team = holder ? holder->membershipID() : std::nullopt;
        if (team && !membershipsByTeam.isEmpty()) {
            const auto found = membershipsByTeam.constFind(*team);
            if (found != membershipsByTeam.constEnd()) membership = *found;
        }
        models.push_back(std::make_shared<ZelmorUI::ProjectGroupingListViewModel>(
            db, holder, std::move(membership), userHasTeams, totalDurationsByElement, normalTaskActivities));
    }
    return models;
}

QRect MainWindowController::sampleDataFrame(const QRect& screenFrame)
{
    constexpr int width = 1360;
    constexpr int height = 765;
    const int x = int(std::floor((screenFrame.width() - width) * 0.5));
    const int y = int(std::floor((screenFrame.height() - height) * 0.5));
    return QRect(x, y, width, height);
}

void MainWindowController::scheduleSampleDataFrame()
{
    QWidget* window = isWindowLoaded() ? this->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen) return;
    const QRect frame = sampleDataFrame(screen->geometry());
    QTimer::singleShot(0, window, [window, frame] {
        window->setGeometry(frame);
        window->update();
    });
}
