#pragma once

#include "app/shell/MainWindowLayoutBase.h"
#include "app/shell/pages/PageParts.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/ui/DateRange.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class OperationQueue;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}
namespace ZelmorUI {
class ActivityListViewModel;
class GroupingListElement;
class StackViewController;
class UnfilteredActivityListViewModel;
} // namespace ZelmorUI

// How the Reports page shows its report.
enum class ReportMode : int { new_ = 0, legacy = 1, newWeb = 2 };
// "new", "legacy", "newWeb".
QString reportModeName(ReportMode mode);

// The Reports page with its fixed answers; the report itself comes with the
// page's own work. Until then it shows the no-data sections, else one empty
// section under the header, and an empty settings panel.
class ReportsLayout : public MainWindowLayoutBase {
public:
    using Elements = std::vector<std::shared_ptr<const ZelmorUI::GroupingListElement>>;
    using SectionsOrNone = std::optional<std::vector<DashboardSection>>;

    ReportsLayout();
    ~ReportsLayout() override;

    QString title() const override;
    QIcon tabBarIcon() const override;
    // "ReportsLayout." and the name of the current report mode.
    QString contentIdentifier() const override;

    platform::rx::Observable<std::vector<DashboardSection>> sections() const override;
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override;
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    dateRangesForSelectedActivities() const override;
    void selectItemClosest(double) override {}
    // "ReportsLayout_mayShowTimeline", read once when the page is made.
    bool mayShowTimeline() const override { return m_mayShowTimeline; }
    bool batchCreateTaskPreviewEnabled() const override { return false; }
    QWidget* accessoryView() const override { return nullptr; }
    platform::ui::ViewController* settingsController() const override;

    const platform::rx::BehaviorRelay<ReportMode>& reportMode() const { return m_reportMode; }

    // Called once by the main window before any page is shown.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
                 platform::rx::Observable<platform::ui::DateRange> presentedDateRange,
                 ZelmorUI::ActivityListViewModel& activityList,
                 ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList,
                 platform::rx::Observable<double> durationThreshold,
                 platform::rx::Observable<Elements> selectedProjects, QWidget* headerView,
                 platform::rx::Observable<SectionsOrNone> noDataLayoutObservable,
                 platform::OperationQueue* queueForLongRunningTasks);

private:
    bool m_mayShowTimeline;
    platform::rx::BehaviorRelay<ReportMode> m_reportMode{ReportMode::new_};
    PageSections m_sections;
    std::unique_ptr<ZelmorUI::StackViewController> m_settingsController;
};
