#pragma once

#include "app/shell/MainWindowLayout.h"
#include "app/shell/SidebarItem.h"
#include "app/shell/window/FilterSelectionEvents.h"
#include "app/shell/window/SidebarViewControllerDelegate.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Device.h"
#include "components/database/ItemDurations.h"
#include "components/database/Project.h"
#include "components/database/ProjectsHolder.h"
#include "components/database/TeamMembership.h"
#include "components/legacy/DeviceSelection.h"
#include "components/ui/Orientation.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/ui/DateRange.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WindowController.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRect>
#include <QString>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CustomizedDateRangePickerView;
class DetailLayout;
class GroupingListViewController;
class MainWindowContentViewController;
class MainWindowInterface;
class MainWindowToolbarItems;
class OverviewLayout;
class QWidget;
class ReportsLayout;
class SidebarContentController;
class SidebarViewController;
class TeamsLayout;

namespace platform {
class OperationQueue;
}
namespace platform::ui {
class MenuItem;
class DateRangePickerView;
class Popover;
class SegmentedControl;
class Toolbar;
class ToolbarItem;
} // namespace platform::ui
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
class TaskActivity;
struct AppActivityWithStrings;
} // namespace ZelmorDatabase
namespace ZelmorUI {
class ActivityListDerivedValues;
class CombinedGroupingListViewModel;
class DeviceSelectionButtonController;
class GroupingListElement;
class GroupingListViewModel;
class OngoingTaskActivityManager;
class ProjectAndTimeHeaderView;
class ScreenDurationTracker;
class UnfilteredActivityListViewModel;
} // namespace ZelmorUI

// The main window: a toolbar over a three-pane split (the pages and the project
// list, the timeline and the page's cards, the page's settings). It owns the four
// pages, the two queues the window's data is prepared on, the filter list and
// the two grouping-list models for its whole life; nothing runs before the
// window loads.
class MainWindowController : public platform::ui::WindowController, public SidebarViewControllerDelegate {
    Q_OBJECT
    // Followed by the time-entry buttons; both stay true.
    Q_PROPERTY(bool tasksAvailable READ tasksAvailable WRITE setTasksAvailable NOTIFY tasksAvailableChanged)
    Q_PROPERTY(bool addTaskButtonEnabled READ addTaskButtonEnabled WRITE setAddTaskButtonEnabled NOTIFY
                   addTaskButtonEnabledChanged)

public:
    using Elements = std::vector<std::shared_ptr<const ZelmorUI::GroupingListElement>>;
    using SectionsOrNone = std::optional<std::vector<DashboardSection>>;
    using DeviceFilter = std::optional<std::vector<ZelmorDatabase::Device>>;

    explicit MainWindowController(QObject* parent = nullptr);
    ~MainWindowController() override;

    // The application's menus, shown as the window's menu bar; not owned.
    void setMainMenu(platform::ui::Menu* menu);
    platform::ui::Menu* mainMenu() const { return m_mainMenu; }

    // What links and scripts reach of the window's content; the window's
    // construction fills it. A part left empty, or answering none, is missing.
    struct LinkTargets {
        // The toolbar's date-range picker: setting its range changes the window's.
        std::function<platform::ui::DateRangePickerView*()> dateRangePicker;
        // Shows the page at that place of the full page list (0: Activities).
        std::function<void(int layoutIndex)> selectLayout;
        // The Activities page's grouping-mode control, and that control's action.
        std::function<platform::ui::SegmentedControl*()> activitiesModeSegment;
        std::function<void(platform::ui::SegmentedControl& sender)> activitiesSegmentSelected;
        // Opens the editor of that time entry.
        std::function<void(int64_t timeEntryID)> editTaskActivity;
        // The sidebar's project list (of the content view controller).
        std::function<GroupingListViewController*()> projectListController;
    };
    void setLinkTargets(LinkTargets targets) { m_linkTargets = std::move(targets); }
    const LinkTargets& linkTargets() const { return m_linkTargets; }
    LinkTargets& linkTargets() { return m_linkTargets; }

    // "info.vantorex.Zelmor2.leftSidebarTrackingSeparator." and a UUID: every
    // window controller has its own.
    const QString& leftSidebarTrackingSeparatorIdentifier() const
    {
        return m_leftSidebarTrackingSeparatorIdentifier;
    }

    // The outlets of the window's interface, set when the window loads.
    CustomizedDateRangePickerView* dateRangePicker() const;
    platform::ui::ToolbarItem* dateRangePickerItem() const;
    QLineEdit* searchField() const;
    // The set-up puts the search toolbar item's field in place of the interface's.
    void setSearchField(QLineEdit* field);
    QToolButton* addTaskActivityButton() const;
    platform::ui::ToolbarItem* addTaskActivityItem() const;
    QToolButton* startTaskActivityButton() const;
    platform::ui::ToolbarItem* startTaskActivityItem() const;
    QToolButton* deviceSelectionButton() const;
    platform::ui::ToolbarItem* deviceSelectionItem() const;
    QToolButton* showFiltersButton() const;
    QProgressBar* progressIndicator() const;
    platform::ui::ToolbarItem* toggleTimelineOrientationItem() const;
    platform::ui::ToolbarItem* leftSpacerItem() const;
    platform::ui::ToolbarItem* searchFieldItem() const;
    // The interface built in code: the window's toolbar and split; none before
    // the window loads.
    MainWindowInterface* interface() const { return m_interface.get(); }
    platform::ui::Toolbar* toolbar() const;

    GroupingListViewController* filterListController() const { return m_filterListController.get(); }

    // The store; set when the window loads. Setting it starts the store's undo
    // history, which Edit > Undo and Redo act on.
    const std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>& db() const { return m_db; }
    void setDb(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db);

    // "Data processing queue" and "Data prefetching queue", user-initiated.
    platform::OperationQueue& backgroundQueue() const { return *m_backgroundQueue; }
    platform::OperationQueue& prefetchQueue() const { return *m_prefetchQueue; }

    bool tasksAvailable() const { return m_tasksAvailable; }
    void setTasksAvailable(bool available);
    bool addTaskButtonEnabled() const { return m_addTaskButtonEnabled; }
    void setAddTaskButtonEnabled(bool enabled);

    ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList() const
    {
        return m_unfilteredActivityList.get();
    }
    const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& projectGroupingList() const
    {
        return m_projectGroupingList;
    }
    const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& filterGroupingList() const
    {
        return m_filterGroupingList;
    }

    // The pages.
    OverviewLayout& overviewLayout() const { return *m_overviewLayout; }
    DetailLayout& detailLayout() const { return *m_detailLayout; }
    ReportsLayout& reportsLayout() const { return *m_reportsLayout; }
    TeamsLayout& teamsLayout() const { return *m_teamsLayout; }
    // Activities, Stats, Reports, Teams: a menu item's tag is its page's place here.
    std::vector<MainWindowLayout*> allLayouts() const;
    // allLayouts without the pages named in "MainWindowController_hiddenLayoutIdentifiers"
    // (a stored value that is not a list of strings hides nothing); the sidebar's rows.
    std::vector<MainWindowLayout*> visibleLayouts() const;

    // Emits each time the window becomes key.
    const platform::rx::PublishSubject<platform::rx::Unit>& windowDidBecomeKeySubject() const
    {
        return m_windowDidBecomeKeySubject;
    }
    // The window has been key once; nothing reads it.
    bool didBecomeKeyBefore() const { return m_didBecomeKeyBefore; }
    const ZelmorUI::ScreenDurationTracker* screenDurationTracker() const
    {
        return m_screenDurationTracker.get();
    }

    // The window's content: the split of the window's content view controller and
    // its middle pane; none before the window loads or when the chain breaks.
    SidebarViewController* sidebarViewController() const;
    SidebarContentController* sidebarContentController() const;
    MainWindowContentViewController* contentViewControllerIfLoaded() const;
    MainWindowContentViewController* mainContentController() const { return contentViewControllerIfLoaded(); }

    // Hands the pages the window's streams; called once by the set-up after the
    // content view controller is prepared. Needs the store.
    void
    prepareLayouts(MainWindowContentViewController& contentViewController, QWidget* headerView,
                   platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
                   platform::rx::Observable<platform::ui::DateRange> presentedDateRange,
                   ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList,
                   platform::rx::Observable<std::optional<QString>> searchQuery,
                   platform::rx::Observable<DeviceFilter> deviceFilter,
                   platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>> timelineSelection,
                   platform::rx::Observable<ZelmorDatabase::ItemDurations> itemDurations,
                   platform::OperationQueue* queueForLongRunningTasks);
    // The no-data sections the pages were handed (after prepareLayouts).
    const std::optional<platform::rx::Observable<SectionsOrNone>>& noDataSectionsWithHeader() const
    {
        return m_noDataSectionsWithHeader;
    }

    // Puts visibleLayouts into the sidebar (which selects its first row), the
    // project list below them, and makes this controller the sidebar's delegate.
    void updateSidebarItems();

    // Shows the page at that index of allLayouts: by its sidebar row when visible,
    // else directly with no row selected. Indexes outside 0-3 do nothing.
    void selectLayout(int index);
    void selectMainWindowTab(QObject* sender);
    void selectDetailLayoutWithModeIndex(int modeIndex);
    void selectDetailLayoutWithMode(QObject* sender);

    // The sidebar's delegate: a row was selected, or "Hide" chosen on it.
    void didSelectItem(SidebarItem& item) override;
    void requestedToHideItem(SidebarViewController& sidebarViewController, SidebarItem& item) override;

    // Writes the shown page's sidebar row to "MainWindowController_mostRecentLayoutIndex";
    // a page without a row writes nothing.
    void saveMostRecentLayoutIndex(const MainWindowLayout* layout);

    // Offers the tip about time-entry suggestions when at most a fifth of at
    // least an hour is unassigned.
    void considerTaskSuggestionsHint(const ZelmorDatabase::ItemDurations& durations);
    // Reloads the project and filter lists for a new system appearance.
    void reloadListsForAppearanceChange();

    // Restarts the shown page's screen-time measurement when the page or the key
    // state changed.
    void updateScreenDurationTracking();

    // The preview of time entries a batch creation would make, from the selected
    // projects, the shown activities and entries, the range and the queue. Until
    // set, an empty preview.
    using BatchCreateTaskPreviewFactory =
        std::function<platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>(
            platform::rx::Observable<Elements> selectedProjects,
            platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>> appActivities,
            platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> taskActivities,
            platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
            platform::OperationQueue* queue)>;
    void setBatchCreateTaskPreviewFactory(BatchCreateTaskPreviewFactory factory);

    // The header above the pages' cards, bound to the shown page, the selection and
    // the range; connects the batch-create preview to the timeline. Called once by
    // the set-up, after the content view controller is prepared and the store set.
    ZelmorUI::ProjectAndTimeHeaderView*
    setUpBindings(MainWindowContentViewController& contentViewController,
                  platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
                  ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList,
                  platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>> timeFilter,
                  platform::OperationQueue* queueForLongRunningTasks);
    ZelmorUI::ProjectAndTimeHeaderView* headerView() const;
    // The header's visible total: the shown page's, replayed to late subscribers.
    const std::optional<platform::rx::Observable<TotalVisibleDuration>>& totalVisibleDuration() const
    {
        return m_totalVisibleDuration;
    }

    // The project list's models, one per projects holder in order, each with its
    // team's membership (none without a team or when the dictionary lacks it).
    static std::vector<std::shared_ptr<ZelmorUI::GroupingListViewModel>> makeProjectListViewModels(
        const std::vector<std::shared_ptr<const ZelmorDatabase::ProjectsHolder>>& holders,
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
        const QHash<int64_t, ZelmorDatabase::TeamMembership>& membershipsByTeam, bool userHasTeams,
        platform::rx::Observable<ZelmorDatabase::ItemDurations> totalDurationsByElement,
        platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> normalTaskActivities);

    // The frame of a window showing sample data: 1360 x 765 centred on the screen
    // (origin rounded down).
    static QRect sampleDataFrame(const QRect& screenFrame);
    // Applies it on the next turn of the main loop; nothing without a window or screen.
    void scheduleSampleDataFrame();

    QUndoStack* windowWillReturnUndoManager() override;

Q_SIGNALS:
    void tasksAvailableChanged(bool available);
    void addTaskButtonEnabledChanged(bool enabled);

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;

private:
    void installMenuBar();
    void windowBecameKey();
    void windowResignedKey();

    QPointer<platform::ui::Menu> m_mainMenu;
    LinkTargets m_linkTargets;
    BatchCreateTaskPreviewFactory m_batchCreateTaskPreviewFactory;
    std::unique_ptr<MainWindowInterface> m_interface;

    QString m_leftSidebarTrackingSeparatorIdentifier;
    QPointer<CustomizedDateRangePickerView> m_dateRangePicker;
    QPointer<platform::ui::ToolbarItem> m_dateRangePickerItem;
    QPointer<QLineEdit> m_searchField;
    QPointer<QToolButton> m_addTaskActivityButton;
    QPointer<platform::ui::ToolbarItem> m_addTaskActivityItem;
    QPointer<QToolButton> m_startTaskActivityButton;
    QPointer<platform::ui::ToolbarItem> m_startTaskActivityItem;
    QPointer<QToolButton> m_deviceSelectionButton;
    QPointer<platform::ui::ToolbarItem> m_deviceSelectionItem;
    std::unique_ptr<ZelmorUI::DeviceSelectionButtonController> m_devicesButtonController;
    QPointer<QToolButton> m_showFiltersButton;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<platform::ui::ToolbarItem> m_toggleTimelineOrientationItem;
    QPointer<platform::ui::ToolbarItem> m_leftSpacerItem;
    QPointer<platform::ui::ToolbarItem> m_searchFieldItem;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> m_ongoingTaskActivityManager;
    std::unique_ptr<platform::OperationQueue> m_backgroundQueue;
    std::unique_ptr<platform::OperationQueue> m_prefetchQueue;
    bool m_tasksAvailable = true;
    bool m_addTaskButtonEnabled = true;
    std::unique_ptr<ZelmorUI::UnfilteredActivityListViewModel> m_unfilteredActivityList;
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> m_projectGroupingList;
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> m_filterGroupingList;
    // After the model it shows, so that it goes first.
    std::unique_ptr<GroupingListViewController> m_filterListController;
    std::unique_ptr<OverviewLayout> m_overviewLayout;
    std::unique_ptr<DetailLayout> m_detailLayout;
    std::unique_ptr<ReportsLayout> m_reportsLayout;
    std::unique_ptr<TeamsLayout> m_teamsLayout;
    platform::rx::PublishSubject<platform::rx::Unit> m_windowDidBecomeKeySubject;
    bool m_didBecomeKeyBefore = false;
    std::unique_ptr<platform::ui::Popover> m_filterListPopover;
    std::unique_ptr<ZelmorUI::ScreenDurationTracker> m_screenDurationTracker;
    bool m_toolbarPrepared = false;

    QPointer<ZelmorUI::ProjectAndTimeHeaderView> m_headerView;
    std::unique_ptr<ZelmorUI::ActivityListDerivedValues> m_derivedValues;
    std::optional<platform::rx::Observable<TotalVisibleDuration>> m_totalVisibleDuration;
    std::optional<platform::rx::Observable<SectionsOrNone>> m_noDataSectionsWithoutHeader;
    std::optional<platform::rx::Observable<SectionsOrNone>> m_noDataSectionsWithHeader;

    // The set-up's and the commands' own state.
    // Shared only so that this header needs no complete type.
    std::shared_ptr<MainWindowToolbarItems> m_toolbarItems;
    std::optional<platform::rx::BehaviorRelay<ZelmorLegacy::DeviceSelection>> m_deviceSelectionRelay;
    bool m_awokeFromNib = false;
    FilterSelectionEvents m_filterSelectionEvents;

    // Last, so that the subscriptions end before the fields they use.
    platform::rx::DisposeBag m_disposeBag;

    // Commands and validation
public:
    bool respondsTo(const QString& actionName) const override;
    bool perform(const QString& actionName, QObject* sender) override;
    bool validateMenuItem(platform::ui::MenuItem& item) override;
    // Opens the editor of that time entry below the add button.
    void editTaskActivity(int64_t timeEntryID);
    // True while a tracker runs; otherwise says so in an alert.
    bool ensureHelperIsRunning();
    // The one project selected in the sidebar, offered for entries made from a list.
    std::optional<ZelmorDatabase::Project> suggestedProjectForSelectedActivities();
    void updateFiltersButton(const Elements& selected);
    void logFilterSelection(const Elements& selected);
    void updateOrientationItemImage(ZelmorUI::Orientation orientation);
    // The last filter popover shown.
    platform::ui::Popover* filterListPopover() const { return m_filterListPopover.get(); }
    // Normally made by the set-up with the store.
    void setOngoingTaskActivityManager(std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> manager);

private:
    struct Commands;

    // Window set-up, toolbar and date range
public:
    // Keeps the window's frame under "MainWindowController"; no cascading.
    void awakeFromNib();
    // The one-time rebuild of the toolbar, run on the main loop after the set-up.
    void prepareToolbar();
    // The toolbar's items made in code, by identifier (the same item each time);
    // none for any other identifier or before the set-up.
    platform::ui::ToolbarItem* toolbarItemForIdentifier(const QString& identifier) const;
    const MainWindowToolbarItems* toolbarItems() const { return m_toolbarItems.get(); }
    // Only the timeline-orientation item varies.
    bool validateToolbarItem(platform::ui::ToolbarItem& item) override;
    void updateAvailableFeatures();
    // Another program's report of a timer change: the buttons are redrawn from the store.
    void updateTaskActivityItems();
    void updateTimerItemAppearance();

private:
    void updateProgressIndicator(bool busy);
};
