#pragma once

#include "app/shell/MainWindowLayoutDelegate.h"
#include "app/shell/TopLayoutGuideAlignedView.h"

#include "components/database/DateRangeHolder.h"
#include "components/ui/EmptyTimelineExplainerView.h"
#include "components/ui/MainWindowBackgroundView.h"
#include "components/ui/Orientation.h"
#include "components/ui/SolidBackgroundView.h"
#include "components/ui/TimelineEventAligner.h"
#include "components/ui/TimelineViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/rx/Rx.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"

#include <QBoxLayout>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DashboardViewController;
class GroupingListViewController;
class MainWindowController;
class MainWindowLayout;

namespace platform {
class OperationQueue;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}
namespace ZelmorUI {
class ActivityListViewModel;
class TimelineView;
class CombinedGroupingListViewModel;
class IntegrationEventViewModel;
class ReapplyRulesBehavior;
class TimelineDataSource;
class UnfilteredActivityListViewModel;
} // namespace ZelmorUI

// Everything between the main window's toolbar and its sidebars: the selected
// day's timeline (or the hint that stands in for it), the shown page's cards, and
// the view models that feed both and the lists. The window sets
// mainWindowController, calls prepare() once, then assigns pages with setLayout().
class MainWindowContentViewController : public platform::ui::ViewController,
                                        public MainWindowLayoutDelegate,
                                        public ZelmorUI::TimelineViewControllerDelegate,
                                        public ZelmorUI::EmptyTimelineExplainerViewDelegate,
                                        public platform::ui::PopoverDelegate {
    Q_OBJECT

public:
    // Whether the timeline can show the current range with the current data.
    enum class TimelineAvailability {
        notInitialized,
        switchingOrientation,
        unsupportedDateRange,
        noData,
        available
    };
    // What the timeline area shows.
    enum class TimelineDisplay { showsTimeline, showsExplainer, showsNothing };

    using Orientation = ZelmorUI::Orientation;
    using DateRangeHolder = ZelmorDatabase::DateRangeHolder;

    explicit MainWindowContentViewController(QObject* parent = nullptr);
    ~MainWindowContentViewController() override;

    // Joins the content to the window's streams; called once, after
    // setMainWindowController() and before the first page is assigned.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 const platform::rx::Driver<DateRangeHolder>& dateRange,
                 const ZelmorUI::UnfilteredActivityListViewModel& unfilteredActivityList,
                 const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& projectGroupingList,
                 const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& filterGroupingList,
                 const platform::rx::Driver<std::optional<QString>>& searchQuery,
                 platform::OperationQueue* queueForLongRunningTasks);

    const std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>& db() const { return m_db; }
    platform::OperationQueue* queueForLongRunningTasks() const { return m_queueForLongRunningTasks; }

    // Held weakly.
    MainWindowController* mainWindowController() const;
    void setMainWindowController(MainWindowController* controller);

    TopLayoutGuideAlignedView* topLayoutGuideAlignedView() const { return m_topLayoutGuideAlignedView; }
    ZelmorUI::MainWindowBackgroundView* backgroundView() const { return m_backgroundView; }
    ZelmorUI::ActivityListViewModel& activityList() const { return *m_activityList; }
    ZelmorUI::TimelineDataSource& timelineDataSource() const { return *m_timelineDataSource; }
    const platform::rx::BehaviorRelay<bool>& hasFinishedLoadingActivitiesRelay() const
    {
        return m_hasFinishedLoadingActivitiesRelay;
    }
    // Made by prepare(); none before.
    const std::shared_ptr<ZelmorUI::ReapplyRulesBehavior>& reapplyRulesBehavior() const
    {
        return m_reapplyRulesBehavior;
    }
    QBoxLayout* outerStackView() const { return m_outerStackView; }
    ZelmorUI::SolidBackgroundView* topSeparatorView() const { return m_topSeparatorView; }
    QBoxLayout* innerStackView() const { return m_innerStackView; }
    ZelmorUI::SolidBackgroundView* timelineSeparatorView() const { return m_timelineSeparatorView; }
    // The window's command that toggles the orientation accepts a new value here.
    const platform::rx::BehaviorRelay<Orientation>& timelineOrientation() const
    {
        return m_timelineOrientation;
    }
    GroupingListViewController* projectListController() const { return m_projectListController; }
    ZelmorUI::TimelineViewController* timelineViewController() const
    {
        return m_timelineViewController.get();
    }
    DashboardViewController* dashboardViewController() const { return m_dashboardViewController.get(); }
    ZelmorUI::EmptyTimelineExplainerView* emptyTimelineExplainerView() const
    {
        return m_emptyTimelineExplainerView;
    }
    // The timeline's fixed height (horizontal) or width (vertical); none before the view loads.
    std::optional<int> timelineDimensionConstraint() const { return m_timelineDimensionConstraint; }

    // The most recent add or start popover, kept until the next one replaces it.
    platform::ui::Popover* taskActivityEditorPopover() const { return m_taskActivityEditorPopover.get(); }
    void setTaskActivityEditorPopover(std::unique_ptr<platform::ui::Popover> popover);

    // The window's range; none before prepare().
    const platform::rx::BehaviorRelay<std::optional<DateRangeHolder>>& currentDateRange() const
    {
        return m_currentDateRange;
    }
    // The spans of the activities selected in the shown page.
    const platform::rx::BehaviorRelay<std::vector<DateRangeHolder>>& dateRangesForSelectedActivities() const
    {
        return m_dateRangesForSelectedActivities;
    }
    // Made by prepare(): the span selected on the timeline (none: no selection),
    // which narrows the lists; and the width range recommended to a vertical timeline.
    const platform::rx::Driver<std::optional<DateRangeHolder>>& timelineSelection() const
    {
        return m_timelineSelection;
    }
    const platform::rx::Driver<ZelmorUI::TimelineEventAligner::WidthRecommendation>&
    verticalTimelineWidthRecommendation() const
    {
        return m_verticalTimelineWidthRecommendation;
    }

    TimelineAvailability timelineAvailability() const { return m_timelineAvailability; }
    void setTimelineAvailability(TimelineAvailability availability);

    // The shown page (not owned), published on layoutVariable; none at first.
    const platform::rx::BehaviorRelay<MainWindowLayout*>& layoutVariable() const { return m_layoutVariable; }
    MainWindowLayout* layout() const { return m_layout; }
    // Detaches the old page, stores the new one and attaches it.
    void setLayout(MainWindowLayout* layout);
    // Clears the timeline's highlights; the current page loses its delegate and is deactivated.
    void detachLayout();
    // The current page gets this controller as delegate and is activated; the
    // content follows it and it is published on layoutVariable.
    void attachLayout();

    TimelineDisplay timelineDisplay() const;
    // None while nothing is shown; false while the timeline is, true while the hint is.
    std::optional<bool> timelineDisplayState() const;

    void updateTimelineVisibility();
    void applyTimelineOrientation();
    void updateTimelineDimensionConstraint();
    double requiredTimelineDimension() const;

    // The range of widths recommended for a vertical timeline in content of that width.
    static ZelmorUI::TimelineEventAligner::WidthRecommendation widthRecommendation(double width);
    // The two fractions of the recommendation, read once per process from the
    // user defaults; a value outside 0…1, or a minimum above the maximum, gives the defaults.
    static std::pair<double, double> timelineWidthFractions();
    // The rule applied to the stored values (none: unset).
    static std::pair<double, double> validatedWidthFractions(std::optional<double> min,
                                                             std::optional<double> max);
    // The language of the translation the application loaded ("en" without one);
    // tests put their own in place (an empty function restores the default).
    static QString applicationLanguage();
    static void setApplicationLanguageProvider(std::function<QString()> provider);

    // The height of the timeline's integrations advertisement for the orientation.
    static int integrationsAdvertisementHeight(Orientation orientation, const QString& language);

    // TimelineViewControllerDelegate (and ProjectGuesser).
    void timelineDidPickDate(double date) override;
    void timelineDimensionsDidChange() override;
    std::optional<int64_t> guessProject(const DateRangeHolder& range) override;
    // EmptyTimelineExplainerViewDelegate.
    void explainerPreferenceDidChange() override;
    // PopoverDelegate: the add and edit popovers can be dragged off into windows.
    bool popoverShouldDetach(platform::ui::Popover&) override { return true; }

    // Posted by the maker components when the whole state is to be re-read.
    void updateAvailableFeatures(const platform::Notification& notification);

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyOrientationChange(Orientation orientation);
    // None once a window that held our view tree has destroyed it.
    ZelmorUI::TimelineView* timelineViewIfAlive() const;
    static TimelineAvailability
    availability(bool active, Orientation orientation,
                 const std::optional<ZelmorUI::TimelineDataSource::CompleteTimeline>& complete);

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    platform::OperationQueue* m_queueForLongRunningTasks = nullptr;
    QPointer<QObject> m_mainWindowController;
    // The views below live in the view tree once it is made; before, they are ours.
    QPointer<TopLayoutGuideAlignedView> m_topLayoutGuideAlignedView;
    QPointer<ZelmorUI::MainWindowBackgroundView> m_backgroundView;
    std::unique_ptr<ZelmorUI::ActivityListViewModel> m_activityList;
    std::unique_ptr<ZelmorUI::TimelineDataSource> m_timelineDataSource;
    platform::rx::BehaviorRelay<bool> m_hasFinishedLoadingActivitiesRelay{false};
    std::shared_ptr<ZelmorUI::ReapplyRulesBehavior> m_reapplyRulesBehavior;
    QPointer<QBoxLayout> m_outerStackView;
    QPointer<ZelmorUI::SolidBackgroundView> m_topSeparatorView;
    QPointer<QBoxLayout> m_innerStackView;
    QPointer<ZelmorUI::SolidBackgroundView> m_timelineSeparatorView;
    platform::rx::BehaviorRelay<Orientation> m_timelineOrientation;
    GroupingListViewController* m_projectListController = nullptr; // ours
    std::unique_ptr<ZelmorUI::TimelineViewController> m_timelineViewController;
    std::unique_ptr<DashboardViewController> m_dashboardViewController;
    QPointer<ZelmorUI::EmptyTimelineExplainerView> m_emptyTimelineExplainerView;
    std::optional<int> m_timelineDimensionConstraint;
    std::optional<Orientation> m_timelineDimensionOrientation;
    std::unique_ptr<platform::ui::Popover> m_taskActivityEditorPopover;
    platform::rx::BehaviorRelay<std::optional<DateRangeHolder>> m_currentDateRange{std::nullopt};
    platform::rx::BehaviorRelay<std::vector<DateRangeHolder>> m_dateRangesForSelectedActivities{{}};
    TimelineAvailability m_timelineAvailability = TimelineAvailability::notInitialized;
    platform::rx::BehaviorRelay<MainWindowLayout*> m_layoutVariable{nullptr};
    MainWindowLayout* m_layout = nullptr;
    std::unique_ptr<ZelmorUI::IntegrationEventViewModel> m_integrationEventViewModel;
    platform::ObserverToken m_fullStateReloadObserver;
    // Frame changes of the view, for the width recommendation.
    platform::rx::BehaviorRelay<double> m_viewWidth{0};
    platform::rx::Driver<std::optional<DateRangeHolder>> m_timelineSelection;
    platform::rx::Driver<ZelmorUI::TimelineEventAligner::WidthRecommendation>
        m_verticalTimelineWidthRecommendation;

    // Last: subscriptions end before the fields they use go.
    platform::rx::DisposeBag m_disposeBag;

    // Time-entry popovers and batch creation
public:
    // The span a new time entry covers: the timeline's selection, else the span of
    // the selected activities; none without either.
    std::optional<DateRangeHolder> rangeForNewTaskActivity() const;
    // Its range and whether it ends right now, with `now` (reference seconds).
    struct NewTaskActivityRange {
        DateRangeHolder range;
        bool endingRightNow = false;
        bool operator==(const NewTaskActivityRange&) const = default;
    };
    NewTaskActivityRange newTaskActivityRange(double now) const;
    // Where a popover over a span of the timeline points: the band across the
    // timeline (container coordinates), its edge, and, for a band out of view, the
    // rectangle to scroll to first so the band is centred.
    struct TimelineAnchorGeometry {
        Orientation orientation = Orientation::horizontal;
        QRect rangeRect;
        QSize containerSize;
        QRect visibleRect;
        QRect notObscuredArea;
        int startInset = 0; // content inset at the start of the time axis
    };
    struct TimelineAnchor {
        QRect band;
        platform::ui::PopoverEdge edge = platform::ui::PopoverEdge::bottom;
        std::optional<QRect> centringScroll;
        bool operator==(const TimelineAnchor&) const = default;
    };
    static TimelineAnchor timelineAnchor(const TimelineAnchorGeometry& geometry);
    struct PopoverAnchor {
        QWidget* view = nullptr;
        QRect rect;
        platform::ui::PopoverEdge edge = platform::ui::PopoverEdge::bottom;
    };
    // Works out (and scrolls to) the anchor of an add or start popover.
    PopoverAnchor taskActivityPopoverAnchor(bool forAdding, QWidget* relativeTo,
                                            const DateRangeHolder& range);
    // The sidebar's one selected project; none for no, several or a non-project selection.
    std::optional<int64_t> singleSelectedProjectID() const;

    void showTaskActivityPopover(bool forAdding, QWidget* relativeTo);
    void editTaskActivity(int64_t withID, QWidget* relativeTo);
    void createTasksFromAllActivities();
    // Plugs the window's seams for time entries: links that edit an entry reach
    // editTaskActivity (anchored at the add button), and the batch-create preview
    // is BatchCreateTaskPreviewFactory's. Called once, before the window's bindings.
    static void installTimeEntrySeams(MainWindowController& window);
};
