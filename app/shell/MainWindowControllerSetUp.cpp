// The main window's set-up once its window exists: the date range, the toolbar
// items made in code, the view models handed to the content and the pages, the
// timer button and the busy indicator.
#include "app/shell/MainWindowController.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/CustomizedDateRangePickerView.h"
#include "app/shell/MainWindowDateRange.h"
#include "app/shell/MainWindowSetUp.h"
#include "app/shell/MainWindowToolbar.h"
#include "app/shell/pages/DetailLayout.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "app/shell/window/MainWindowInterface.h"
#include "app/shell/window/MainWindowToolbarItems.h"
#include "app/shell/window/SidebarContentController.h"
#include "app/shell/window/SidebarViewController.h"
#include "components/database/ItemDurations.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreNotifications.h"
#include "components/database/StoreRelays.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityListDerivedValues.h"
#include "components/ui/Appearance.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/DeviceSelection.h"
#include "components/ui/DeviceSelectionButtonController.h"
#include "components/ui/FilterGroupingListViewModel.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/ProjectAndTimeHeaderView.h"
#include "components/ui/SymbolImage.h"
#include "components/ui/TimeRecapNotifier.h"
#include "components/ui/TimelineViewController.h"
#include "components/ui/UnfilteredActivityListViewModel.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FromSignal.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Notifications.h"
#include "platform/rx/OperationQueueActivity.h"
#include "platform/rx/Schedulers.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/SearchToolbarItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SplitView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

using ZelmorLegacy::MainAppPreferences;

const QString displayCountKey = QStringLiteral("MainWindowController.mainWindowDisplayCount");
const QString hideLabelsKey = QStringLiteral("MainWindowController_hideToolbarButtonLabels");
const QString compactStyleKey = QStringLiteral("MainWindowController_useCompactToolbarStyle");
const QString restoresLayoutKey = QStringLiteral("MainWindowController_restoresMostRecentLayout");
const QString layoutIndexKey = QStringLiteral("MainWindowController_mostRecentLayoutIndex");
constexpr int timerSymbolPointSize = 22;

// Filter rows dragged over the filters button open the filter popover, so that
// they can be dropped into it; the button itself takes no drop.
class FilterDragOpener : public QObject {
public:
    FilterDragOpener(QToolButton* button, QStringList types) : QObject(button), m_types(std::move(types))
    {
        button->setAcceptDrops(true);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DragEnter) return false;
        auto* drag = static_cast<QDragEnterEvent*>(event);
        const QMimeData* data = drag->mimeData();
        const bool ours = data && std::any_of(m_types.begin(), m_types.end(),
                                              [data](const QString& type) { return data->hasFormat(type); });
        if (ours)
            if (auto* button = qobject_cast<QToolButton*>(watched)) button->click();
        drag->setDropAction(Qt::IgnoreAction);
        drag->ignore();
        return true;
    }

private:
    QStringList m_types;
};

std::optional<QIcon> timerSymbol(const QString& name)
{
    return ZelmorUI::SymbolImage::fromSystemSymbolName(name, {}, timerSymbolPointSize, QFont::Medium,
                                                       ZelmorUI::SymbolImage::CustomSymbolScale(2), false,
                                                       [] { return std::optional<QIcon>(); });
}

// The symbol drawn in the project's colour, its shape kept.
QIcon tinted(const QIcon& icon, const QColor& color)
{
    QPixmap pixmap = icon.pixmap(timerSymbolPointSize, timerSymbolPointSize);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return QIcon(pixmap);
}

void applyAppearance(QToolButton& button, const MainWindowToolbar::TimerButtonAppearance& appearance)
{
    button.setEnabled(appearance.enabled);
    button.setHidden(appearance.hidden);
    std::optional<QIcon> image = timerSymbol(appearance.symbol);
    if (image && appearance.tint) image = tinted(*image, *appearance.tint);
    button.setIcon(image.value_or(QIcon()));
    button.setIconSize(QSize(timerSymbolPointSize, timerSymbolPointSize));
    button.setToolButtonStyle(appearance.imageOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // Plain text: a title is never read as markup.
    button.setText(appearance.title);
    // A tooltip that looks like markup would be drawn as such: shown escaped instead.
    button.setToolTip(Qt::mightBeRichText(appearance.text)
                          ? QStringLiteral("<qt>%1</qt>").arg(appearance.text.toHtmlEscaped())
                          : appearance.text);
}

} // namespace

void MainWindowController::awakeFromNib()
{
    m_awokeFromNib = true;
    setWindowFrameAutosaveName(QStringLiteral("MainWindowController"));
    setShouldCascadeWindows(false);
    // Tiling in full screen belongs to the window manager here; nothing to ask for.
}

void MainWindowController::windowDidLoad()
{
    using namespace platform::rx;
    using ZelmorDatabase::DateRangeHolder;
    using DateRange = platform::ui::DateRange;

    if (!m_awokeFromNib) awakeFromNib();
    WindowController::windowDidLoad();
    installMenuBar();
    MainAppPreferences& preferences = MainAppPreferences::sharedInstance();

    // 2: counted even when nothing else can be set up.
    preferences.setInt(preferences.getInt(displayCountKey).value_or(0) + 1, displayCountKey);

    // 3
    MainWindowContentViewController* content = mainContentController();
    const std::shared_ptr<ZelmorUI::DatabaseWrapper> wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    if (!m_dateRangePicker || !content || !wrapper || !wrapper->db()) return;

    // 4, 5
    setDb(wrapper->db());
    content->setMainWindowController(this);
    m_ongoingTaskActivityManager = std::make_shared<ZelmorUI::OngoingTaskActivityManager>(
        [db = m_db] { return db; }, ZelmorUI::OngoingTaskActivityManager::Mode::mainApplication);

    // 6
    const Observable<int> hourShiftStream = preferences.hourShiftObservable()
                                                .map([](const qint64& shift) { return int(shift); })
                                                .distinctUntilChanged()
                                                .share(1, SubjectLifetimeScope::whileConnected)
                                                .withoutDependencies();
    hourShiftStream
        .subscribe(m_dateRangePicker.data(), [](CustomizedDateRangePickerView& picker,
                                                const int& shift) { picker.setHourShift(shift); })
        .disposed(m_disposeBag);

    // 7: the picker's only report (its expanded picker closed) needs no answer.

    // 8
    m_toolbarItems = std::make_shared<MainWindowToolbarItems>();
    m_dateRangePicker->setSegmentStyle(platform::ui::DateRangePickerView::SegmentStyle::separated);
    SidebarViewController* sidebar = sidebarViewController();
    MainWindowToolbarItems::Inputs inputs;
    inputs.target = this;
    inputs.sidebarSplitView = sidebar ? sidebar->splitView() : nullptr;
    inputs.separatorIdentifier = m_leftSidebarTrackingSeparatorIdentifier;
    inputs.hideToolbarButtonLabels = preferences.getBool(hideLabelsKey).value_or(false);
    inputs.useCompactToolbarStyle = preferences.getBool(compactStyleKey).value_or(false);
    m_toolbarItems->make(inputs);
    setSearchField(m_toolbarItems->searchField());
    if (m_interface) {
        m_interface->setExtraItemFactory(
            [this](const QString& identifier) { return toolbarItemForIdentifier(identifier); });
        if (inputs.useCompactToolbarStyle) MainWindowToolbarItems::applyCompactStyle(m_interface->toolbar());
    }

    // 9: after the set-up has returned.
    QTimer::singleShot(0, this, [this] { prepareToolbar(); });

    // 10
    updateAvailableFeatures();
    notifications(MainWindowDateRange::fullStateReloadNotification())
        .subscribe(this, [](MainWindowController& window,
                            const platform::Notification&) { window.updateAvailableFeatures(); })
        .disposed(m_disposeBag);

    // 11, 12
    MainWindowDateRange::busyIndicator(operationQueueIsBusy(m_backgroundQueue.get()), Schedulers::main())
        .subscribe(this, [](MainWindowController& window,
                            const bool& busy) { window.updateProgressIndicator(busy); })
        .disposed(m_disposeBag);

    // 13, 14
    const ZelmorUI::TimeRecapNotifier& recap = ZelmorUI::TimeRecapNotifier::sharedInstance();
    const DateRange firstRange = MainWindowDateRange::firstDateRange(
        MainWindowDateRange::dateRangeRequestedByURL(), recap.notificationFrequencyCalendarComponent(),
        recap.notificationFrequencyUnit(), preferences.getData(MainWindowDateRange::storedDateRangeKey()),
        int(preferences.hourShift()));
    m_dateRangePicker->setDateFormat(QStringLiteral("ddd dd MMM yyyy"));
    m_dateRangePicker->setDateRange(firstRange);

    // 15
    QPointer<CustomizedDateRangePickerView> picker = m_dateRangePicker;
    const Driver<DateRange> pickerDateRange =
        Driver<DateRange>::fromInfallible(
            fromSignal(picker.data(), &platform::ui::DateRangePickerView::actionTriggered)
                .compactMap([picker](const Unit&) -> std::optional<DateRange> {
                    if (!picker) return std::nullopt;
                    return picker->dateRange();
                })
                .startWith(firstRange))
            .withoutDependencies();
    QPointer<MainWindowController> self(this);
    pickerDateRange
        .drive([self](const DateRange& range) {
            // The range is kept even when the window has gone meanwhile.
            if (self) self->m_backgroundQueue->cancelAllOperations();
            MainAppPreferences::sharedInstance().setData(range.toData(),
                                                         MainWindowDateRange::storedDateRangeKey());
        })
        .disposed(m_disposeBag);

    // 16: the first value draws the timer buttons.
    ZelmorDatabase::observeNotifications(
        QStringList{QString::fromLatin1(ZelmorDatabase::StoreNotifications::taskActivityDidChangeProperties)})
        .subscribe(this,
                   [](MainWindowController& window, const Unit&) { window.updateTimerItemAppearance(); })
        .disposed(m_disposeBag);
    connect(m_ongoingTaskActivityManager.get(), &ZelmorUI::OngoingTaskActivityManager::changed, this,
            &MainWindowController::updateTimerItemAppearance);

    // 17
    const Driver<DateRangeHolder> dateRange =
        MainWindowDateRange::effectiveDateRanges(pickerDateRange.asObservable(),
                                                 m_windowDidBecomeKeySubject.asObservable(),
                                                 hourShiftStream.catchErrorJustReturn(0),
                                                 ZelmorDatabase::observeNotifications(QStringList{
                                                     MainWindowDateRange::fullStateReloadNotification()}))
            .asDriverOnErrorComplete();

    // 18
    m_deviceSelectionRelay.emplace(preferences.deviceSelection().value_or(ZelmorUI::DeviceSelection::all()));
    const ZelmorDatabase::StoreRelays& relays = m_db->relays();
    const Driver<DeviceFilter> deviceFilter = Driver<DeviceFilter>::fromInfallible(combineLatest(
        m_deviceSelectionRelay->asObservable(), relays.devicesHolder().asObservable(),
        [](const ZelmorUI::DeviceSelection& selection,
           const std::shared_ptr<const ZelmorDatabase::DevicesHolder>& devices) -> DeviceFilter {
            return ZelmorUI::deviceFilter(selection, devices.get());
        }));

    // 19, 20
    m_unfilteredActivityList = std::make_unique<ZelmorUI::UnfilteredActivityListViewModel>(
        m_db, dateRange, deviceFilter, m_backgroundQueue.get(), m_prefetchQueue.get());
    ZelmorUI::UnfilteredActivityListViewModel& list = *m_unfilteredActivityList;
    if (m_deviceSelectionButton)
        m_devicesButtonController = std::make_unique<ZelmorUI::DeviceSelectionButtonController>(
            m_db, m_deviceSelectionButton, *m_deviceSelectionRelay, list.appActivitiesBeforeDeviceFilter());

    // 21: the project list shows at once, with no durations yet.
    const Observable<ZelmorDatabase::ItemDurations> totalDurations =
        ZelmorUI::totalDurationsByElementObservable(list.normalAppActivities(), list.normalTaskActivities(),
                                                    m_backgroundQueue.get());
    const Observable<ZelmorDatabase::ItemDurations> startedDurations =
        totalDurations.startWith(ZelmorDatabase::ItemDurations(false))
            .share(1, SubjectLifetimeScope::whileConnected);
    const Observable<std::vector<ZelmorDatabase::TaskActivity>> normalTaskActivities =
        list.normalTaskActivities().asObservable().map(
            [](const ZelmorUI::TimelineHolder<ZelmorDatabase::TaskActivity>& holder) {
                return holder.elements();
            });
    const Observable<std::vector<ZelmorDatabase::AppActivity>> normalAppActivities =
        list.normalAppActivities().asObservable().map(
            [](const ZelmorUI::TimelineHolder<ZelmorDatabase::AppActivityWithStrings>& holder) {
                std::vector<ZelmorDatabase::AppActivity> activities;
                activities.reserve(holder.elements().size());
                for (const auto& element : holder.elements())
                    activities.push_back(element.activity);
                return activities;
            });

    // 22
    using Memberships = std::shared_ptr<const ZelmorDatabase::TeamMembershipsHolder>;
    using Projects = std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder>;
    const Observable<Memberships> memberships = relays.teamMembershipsHolder().asObservable();
    std::weak_ptr<ZelmorDatabase::PotentiallyMutableDatabase> weakDb = m_db;
    m_projectGroupingList->bindModels(combineLatest(
        relays.combinedProjectsHolder().asObservable().withoutDependencies().withIndirectDependency(
            memberships),
        memberships,
        [weakDb, startedDurations, normalTaskActivities](const Projects& projects, const Memberships& teams) {
            std::vector<std::shared_ptr<const ZelmorDatabase::ProjectsHolder>> holders;
            if (projects)
                for (const auto& [space, holder] : projects->holders())
                    holders.push_back(holder);
            QHash<int64_t, ZelmorDatabase::TeamMembership> byTeam;
            if (teams)
                for (const ZelmorDatabase::TeamMembership& membership : teams->memberships())
                    byTeam.insert(membership.id, membership);
            const bool userHasTeams = teams && !teams->memberships().empty();
            return makeProjectListViewModels(holders, weakDb.lock(), byTeam, userHasTeams, startedDurations,
                                             normalTaskActivities);
        },
        DependencyDebouncing::on));

    // 23
    Observable<bool> filtersVisible = m_filterListController->visible().asObservable();
    m_filterGroupingList->bindModels(
        relays.filtersHolder()
            .asObservable()
            .filter([](const std::shared_ptr<const ZelmorDatabase::FiltersHolder>& holder) {
                return bool(holder);
            })
            .map([weakDb, normalAppActivities,
                  filtersVisible](const std::shared_ptr<const ZelmorDatabase::FiltersHolder>& holder) {
                return ZelmorUI::CombinedGroupingListViewModel::Models{
                    std::make_shared<ZelmorUI::FilterGroupingListViewModel>(
                        weakDb.lock(), holder, normalAppActivities, filtersVisible)};
            }));

    // 24 to 27. Reordering the same filters logs nothing, and the selection the
    // window starts with logs nothing either (FilterSelectionEvents).
    updateFiltersButton({});
    if (m_showFiltersButton)
        new FilterDragOpener(m_showFiltersButton,
                             ZelmorUI::FilterGroupingListViewModel::supportedDragTypes());
    const Observable<Elements> selectedFilters = m_filterGroupingList->selectedElements().asObservable();
    selectedFilters
        .subscribe(this, [](MainWindowController& window, const Elements& selected) {
            window.updateFiltersButton(selected);
        })
        .disposed(m_disposeBag);
    selectedFilters
        .subscribe(this, [](MainWindowController& window, const Elements& selected) {
            window.logFilterSelection(selected);
        })
        .disposed(m_disposeBag);

    // 28, 29
    m_filterListController->configure(
        m_db, m_filterGroupingList, content->hasFinishedLoadingActivitiesRelay().asObservable(),
        GroupingListViewController::ContentType::filters, nullptr, QStringLiteral("FilterList"), true);
    platform::ui::OutlineView* filterOutline = m_filterListController->outlineView();
    m_filterListController->setImageViewLeading(filterOutline ? filterOutline->indentation() : 0);
    if (filterOutline) filterOutline->setIndentation(0);

    // 30, 31: both end with this controller.
    notifications(ZelmorUI::Appearance::appearanceChangedNotification())
        .subscribe(this, [](MainWindowController& window,
                            const platform::Notification&) { window.reloadListsForAppearanceChange(); })
        .disposed(m_disposeBag);
    // Any process of the user may post it: only a redraw from the store follows,
    // the payload is never read.
    platform::DistributedNotificationCenter::defaultCenter().addObserver(
        ZelmorUI::OngoingTaskActivityManager::updatedNotification(),
        [self](const QString&, const QVariantMap&) {
            if (self) self->updateTaskActivityItems();
        },
        this);

    // 32
    Observable<std::optional<DateRangeHolder>> timelineSelectionRange;
    if (ZelmorUI::TimelineViewController* timeline = content->timelineViewController())
        timelineSelectionRange = merge(timeline->singleEventTimelineViewSelectionRange().asObservable(),
                                       timeline->continuousTimelineViewSelectionRange().asObservable())
                                     .share(1, SubjectLifetimeScope::whileConnected);
    else
        timelineSelectionRange = never<std::optional<DateRangeHolder>>();
    timelineSelectionRange.subscribe().disposed(m_disposeBag);

    // 33
    const Driver<std::optional<QString>> searchQuery =
        platform::ui::ControlEvents::text(m_searchField)
            .map([](const QString& text) { return std::optional<QString>(text); })
            .withoutDependencies();

    // 34 to 36
    content->prepare(m_db, dateRange, list, m_projectGroupingList, m_filterGroupingList, searchQuery,
                     m_backgroundQueue.get());
    ZelmorUI::ProjectAndTimeHeaderView* header = setUpBindings(
        *content, dateRange.asObservable(), &list, timelineSelectionRange, m_backgroundQueue.get());
    prepareLayouts(*content, header, dateRange.asObservable(),
                   pickerDateRange.asObservable(), &list, searchQuery.asObservable(),
                   deviceFilter.asObservable(), timelineSelectionRange, totalDurations,
                   m_backgroundQueue.get());

    // 37, 38
    const Observable<MainWindowLayout*> shownPages = content->layoutVariable().asObservable().filter(
        [](MainWindowLayout* const& layout) { return bool(layout); });
    shownPages
        .subscribe(this,
                   [](MainWindowController& window, MainWindowLayout* const& layout) {
                       if (QWidget* w = window.window()) w->setWindowTitle(layout->title());
                   })
        .disposed(m_disposeBag);
    shownPages
        .subscribe(this,
                   [](MainWindowController& window, MainWindowLayout* const& layout) {
                       if (SidebarViewController* sidebar = window.sidebarViewController())
                           sidebar->setRightSidebarViewController(layout->settingsController());
                   })
        .disposed(m_disposeBag);

    // 39, 40
    content->setLayout(m_detailLayout.get());
    const std::optional<int> row =
        MainWindowSetUp::restoredLayoutRow(preferences.getBool(restoresLayoutKey),
                                           preferences.getInt(layoutIndexKey), int(visibleLayouts().size()));
    if (row)
        if (SidebarContentController* rows = sidebarContentController())
            if (platform::ui::OutlineView* table = rows->tableView()) table->selectRowIndexes({*row}, false);

    // 41: only now, so that the restore does not count as a choice.
    shownPages
        .subscribe(this, [](MainWindowController& window,
                            MainWindowLayout* const& layout) { window.saveMostRecentLayoutIndex(layout); })
        .disposed(m_disposeBag);

    // 42
    if (wrapper->usingSampleData()) scheduleSampleDataFrame();

    // 43
    content->timelineOrientation()
        .asObservable()
        .subscribe(this,
                   [](MainWindowController& window, const ZelmorUI::Orientation& orientation) {
                       window.updateOrientationItemImage(orientation);
                   })
        .disposed(m_disposeBag);
}

platform::ui::ToolbarItem* MainWindowController::toolbarItemForIdentifier(const QString& identifier) const
{
    return m_toolbarItems ? m_toolbarItems->itemForItemIdentifier(identifier) : nullptr;
}

void MainWindowController::prepareToolbar()
{
    if (!m_interface || !isWindowLoaded()) return;
    const bool wasPrepared = m_toolbarPrepared;
    MainWindowToolbar::prepareToolbar(&m_interface->toolbar(), m_toolbarPrepared,
                                      m_searchFieldItem ? m_searchFieldItem->itemIdentifier() : QString(),
                                      m_leftSpacerItem ? m_leftSpacerItem->itemIdentifier() : QString(),
                                      m_leftSidebarTrackingSeparatorIdentifier);
    // Tab from the filters button goes to the search field, now that both are in the window.
    if (!wasPrepared && m_toolbarPrepared && m_showFiltersButton && m_searchField &&
        m_showFiltersButton->window() == m_searchField->window())
        QWidget::setTabOrder(m_showFiltersButton, m_searchField);
}

bool MainWindowController::validateToolbarItem(platform::ui::ToolbarItem& item)
{
    MainWindowContentViewController* content = mainContentController();
    return MainWindowToolbarItems::validateToolbarItem(item.itemIdentifier(), content != nullptr,
                                                       content ? content->timelineDisplayState()
                                                               : std::nullopt) &&
           WindowController::validateToolbarItem(item);
}

void MainWindowController::updateAvailableFeatures()
{
    if (!m_addTaskButtonEnabled || !m_tasksAvailable) {
        setAddTaskButtonEnabled(true);
        setTasksAvailable(true);
        updateTimerItemAppearance();
    }
    if (m_showFiltersButton && m_showFiltersButton->isHidden()) m_showFiltersButton->setHidden(false);
}

void MainWindowController::updateTaskActivityItems()
{
    updateTimerItemAppearance();
}

void MainWindowController::updateTimerItemAppearance()
{
    MainWindowToolbar::TimerButtonSettings settings = MainWindowToolbar::storedTimerButtonSettings();
    settings.tasksAvailable = m_tasksAvailable;
    settings.addTaskButtonEnabled = m_addTaskButtonEnabled;
    if (m_addTaskActivityButton) {
        // The interface's own title, kept aside once labels may hide it.
        QVariant kept = m_addTaskActivityButton->property("zelmorOwnTitle");
        if (!kept.isValid()) {
            kept = m_addTaskActivityButton->text();
            m_addTaskActivityButton->setProperty("zelmorOwnTitle", kept);
        }
        applyAppearance(*m_addTaskActivityButton,
                        MainWindowToolbar::addTimeEntryButtonAppearance(kept.toString(), settings));
    }
    if (!m_startTaskActivityButton || !m_ongoingTaskActivityManager) return;
    std::optional<MainWindowToolbar::RunningTimer> running;
    if (const auto info = m_ongoingTaskActivityManager->runningTaskActivityInfo()) {
        running.emplace();
        running->cachedTitle = info->taskActivity.title;
        if (info->project) {
            running->projectTitle = info->project->title;
            if (const QColor color(info->project->color); color.isValid()) running->projectColor = color;
        }
    }
    const MainWindowToolbar::TimerButtonAppearance appearance =
        MainWindowToolbar::timerButtonAppearance(running, settings);
    applyAppearance(*m_startTaskActivityButton, appearance);
    if (m_startTaskActivityItem)
        m_startTaskActivityItem->setAction(appearance.action ==
                                                   MainWindowToolbar::TimerAction::startTaskActivity
                                               ? QStringLiteral("startTaskActivity:")
                                               : QStringLiteral("stopTaskActivity:"));
}

void MainWindowController::updateProgressIndicator(bool busy)
{
    if (m_progressIndicator) m_progressIndicator->setVisible(busy);
}
