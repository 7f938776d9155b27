#pragma once

#include "app/shell/MainWindowLayoutBase.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class MainWindowController;
class QWidget;

namespace platform {
class OperationQueue;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}
namespace ZelmorUI {
class ActivityListViewModel;
class GroupingListElement;
class UnfilteredActivityListViewModel;
} // namespace ZelmorUI

// The Stats page until its cards come: the no-data sections when there are any,
// else one empty card filling the page; no total yet, nothing selected.
class OverviewLayout : public MainWindowLayoutBase {
public:
    using Elements = std::vector<std::shared_ptr<const ZelmorUI::GroupingListElement>>;
    using SectionsOrNone = std::optional<std::vector<DashboardSection>>;

    OverviewLayout();
    ~OverviewLayout() override;

    QString title() const override;
    QIcon tabBarIcon() const override;

    platform::rx::Observable<std::vector<DashboardSection>> sections() const override;
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override;
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    dateRangesForSelectedActivities() const override;
    void selectItemClosest(double) override {}
    // "OverviewLayout_mayShowTimeline", read once when the page is made.
    bool mayShowTimeline() const override { return m_mayShowTimeline; }
    bool batchCreateTaskPreviewEnabled() const override { return false; }
    QWidget* accessoryView() const override { return nullptr; }
    platform::ui::ViewController* settingsController() const override { return nullptr; }

    // Called once by the main window before any page is shown; keeps the no-data
    // sections for `sections`.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 MainWindowController* mainWindowController,
                 platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
                 ZelmorUI::ActivityListViewModel& activityList,
                 ZelmorUI::UnfilteredActivityListViewModel* unfilteredActivityList,
                 platform::rx::Observable<Elements> selectedProjects,
                 platform::rx::Observable<SectionsOrNone> noDataSectionsWithoutHeader, QWidget* window,
                 platform::OperationQueue* queueForLongRunningTasks);

private:
    struct State;

    bool m_mayShowTimeline;
    std::shared_ptr<State> m_state;
    std::optional<platform::rx::Observable<SectionsOrNone>> m_noDataSections;
    QPointer<MainWindowController> m_mainWindowController;
};
