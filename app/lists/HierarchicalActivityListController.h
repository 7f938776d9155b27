#pragma once

#include "app/lists/ActivityListController.h"

#include "components/database/AppActivityWithStrings.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityGroupIdentity.h"
#include "components/ui/GroupingMode.h"
#include "components/ui/HierarchySortDescriptor.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReplaySubject.h"

#include <QSet>

namespace ZelmorUI {
class HierarchicalActivityHolder;
}

// The activities and time entries of the chosen range as a tree of groups. After
// each new tree it opens the first top-level rows, the row of unassigned
// activities and chains of groups with a single child, but leaves closed the
// top-level rows the user closed. The headers pass their sort order to the holder.
class HierarchicalActivityListController : public ActivityListController {
    Q_OBJECT

public:
    // Read once per process; unset counts as true.
    static bool shouldAutoExpandSingleChildren();
    static bool shouldAutoExpandChildrenWithSingleChild();

    explicit HierarchicalActivityListController(QObject* parent = nullptr);
    ~HierarchicalActivityListController() override;

    platform::rx::DisposeBag hierarchicalDisposeBag;
    // The sort order chosen in the column headers; the latest for new subscribers.
    const platform::rx::ReplaySubject<platform::ui::SortDescriptor> sortDescriptor{1};
    bool shouldAutoExpandIfRecommended = true;
    // The identities of the top-level rows the user collapsed; only ever grows.
    QSet<ZelmorUI::DetailedGroupSpecifierChain> manuallyCollapsedItems;

    // Once, on the main thread, before the list shows. A sort order given here
    // replaces the headers' (which then no longer sort).
    void prepare(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, const QString& contentIdentifier,
        platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
        platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>> filteredAppActivities,
        platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> filteredTaskActivities,
        platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> unfilteredTaskActivities,
        platform::rx::Observable<std::vector<int64_t>> selectedProjects,
        platform::rx::Observable<std::shared_ptr<const ZelmorUI::HierarchicalGroupingMode>> groupingMode,
        platform::rx::Observable<double> durationThreshold,
        std::optional<platform::rx::Observable<ZelmorUI::HierarchySortDescriptor>> sortDescriptor,
        platform::rx::Observable<bool> active, platform::OperationQueue* queueForLongRunningTasks);

    // On every new tree: reloads, then opens rows as the preferences say.
    void autoExpandAfterReload();
    // Shows the date-range column for groupings that have date ranges.
    void updateDateRangeColumn(const ZelmorUI::GroupingMode& mode);

    // Data source.
    void sortDescriptorsDidChange(platform::ui::OutlineView&,
                                  const QList<platform::ui::SortDescriptor>&) override;

protected:
    void viewDidLoad() override;
    void outlineViewItemDidExpand(platform::ui::OutlineItem item) override;
    void outlineViewItemDidCollapse(platform::ui::OutlineItem item) override;
    // Whether the holder recommends opening every top-level row.
    virtual bool expandAllRecommended() const;
};
