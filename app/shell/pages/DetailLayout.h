#pragma once

#include "app/shell/MainWindowLayoutBase.h"
#include "app/shell/pages/PageParts.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/DisposeBag.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace platform {
class OperationQueue;
}
namespace platform::ui {
class SegmentedControl;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}
namespace ZelmorUI {
class ActivityListViewModel;
class GroupingListElement;
class HierarchicalGroupingMode;
class TimelineDataSource;
class UnfilteredActivityListViewModel;
} // namespace ZelmorUI

// The Activities page: the grouping modes in a segmented control, and the page's
// fixed answers. Its lists come with the page's own work; until then it shows the
// no-data sections, else one empty section under the header.
class DetailLayout : public MainWindowLayoutBase {
public:
    using Elements = std::vector<std::shared_ptr<const ZelmorUI::GroupingListElement>>;
    using SectionsOrNone = std::optional<std::vector<DashboardSection>>;

    DetailLayout();
    ~DetailLayout() override;

    QString title() const override;
    QIcon tabBarIcon() const override;
    // "DetailLayout." and the selected mode's name without the module prefix.
    QString contentIdentifier() const override;

    platform::rx::Observable<std::vector<DashboardSection>> sections() const override;
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override;
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    dateRangesForSelectedActivities() const override;
    void selectItemClosest(double) override {}
    bool mayShowTimeline() const override { return true; }
    bool batchCreateTaskPreviewEnabled() const override { return true; }
    QWidget* accessoryView() const override;
    platform::ui::ViewController* settingsController() const override { return nullptr; }

    // Called once by the main window before any page is shown.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
                 ZelmorUI::ActivityListViewModel& activityList,
                 ZelmorUI::TimelineDataSource& timelineDataSource,
                 ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList,
                 platform::rx::Observable<Elements> selectedProjects,
                 platform::rx::Observable<double> durationThreshold, QWidget* headerView,
                 platform::rx::Observable<SectionsOrNone> noDataLayoutObservable, QWidget* window,
                 platform::OperationQueue* queueForLongRunningTasks);

    // The modes in segment order: unified, split, chronological, and with
    // "DetailLayout_includeExtraGroupingModes" details and individual activities.
    const std::vector<std::shared_ptr<ZelmorUI::HierarchicalGroupingMode>>& groupingModes() const
    {
        return m_groupingModes;
    }
    platform::ui::SegmentedControl* modeSegment() const { return m_modeSegment; }
    const platform::rx::BehaviorRelay<std::shared_ptr<ZelmorUI::HierarchicalGroupingMode>>&
    activeGroupingModeVariable() const
    {
        return m_activeGroupingModeVariable;
    }

    // The mode control's action: its selected segment becomes the active mode.
    void segmentSelected(platform::ui::SegmentedControl& sender);
    // Makes the mode of the selected segment the active one, stores it under
    // "DetailLayout_selectedSection" and logs "DetailLayout.controllerSelected";
    // an out-of-range segment does nothing.
    void applySelectedGroupingMode();

private:
    std::vector<std::shared_ptr<ZelmorUI::HierarchicalGroupingMode>> m_groupingModes;
    platform::rx::BehaviorRelay<std::shared_ptr<ZelmorUI::HierarchicalGroupingMode>>
        m_activeGroupingModeVariable{nullptr};
    PageSections m_sections;
    // Owned until a dashboard or header takes them into its widget tree.
    QPointer<QWidget> m_accessoryStackView;
    QPointer<platform::ui::SegmentedControl> m_modeSegment;
    QPointer<QWidget> m_containingWindow;
    platform::rx::DisposeBag m_disposeBag;
};
