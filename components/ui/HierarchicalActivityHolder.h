#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityHolder.h"
#include "components/ui/ActivityListHierarchyNode.h"
#include "components/ui/GroupingMode.h"
#include "components/ui/HierarchySortDescriptor.h"

#include "platform/rx/Rx.h"

#include <QTimeZone>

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

// The tree of a hierarchical list. Builds it on the given queue, only while the
// list is active and only when an input changed since the last tree; a newer
// input cancels work still queued for an older one. Delivers on the main thread.
class HierarchicalActivityHolder : public ActivityHolder {
public:
    // One delivered tree, with the range and mode it was built for.
    struct Output {
        ZelmorDatabase::DateRangeHolder dateRange;
        std::shared_ptr<const HierarchicalGroupingMode> groupingMode;
        std::shared_ptr<const ActivityListHierarchyNode> root;
    };

    HierarchicalActivityHolder();
    ~HierarchicalActivityHolder() override;
    HierarchicalActivityHolder(const HierarchicalActivityHolder&) = delete;
    HierarchicalActivityHolder& operator=(const HierarchicalActivityHolder&) = delete;

    // Call once, on the main thread. `db` gives the projects (may be null: every
    // activity then counts as unassigned). Selected projects narrow the tree to
    // them and their sub-projects (empty: no narrowing); activities shorter than
    // the threshold (seconds) are left out.
    void prepare(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
        platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
        platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>> filteredAppActivities,
        platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> filteredTaskActivities,
        platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> unfilteredTaskActivities,
        platform::rx::Observable<std::vector<int64_t>> selectedProjects,
        platform::rx::Observable<std::shared_ptr<const HierarchicalGroupingMode>> groupingMode,
        platform::rx::Observable<double> durationThreshold,
        platform::rx::Observable<HierarchySortDescriptor> sortDescriptor,
        platform::rx::Observable<bool> active, platform::OperationQueue* queueForLongRunningTasks);

    // The current tree's invisible root; null before the first tree.
    const ActivityListHierarchyNode* root() const;
    // The latest tree with its range and mode; none before the first.
    const platform::rx::BehaviorRelay<std::optional<Output>>& output() const { return m_output; }
    // One value each time a new tree is in place (main thread).
    platform::rx::Observable<platform::rx::Unit> dataDidChange() const
    {
        return m_dataDidChange.asObservable();
    }
    // True when the tree is small enough to show every top-level row expanded.
    const platform::rx::BehaviorRelay<bool>& expandAllRecommended() const { return m_expandAllRecommended; }

    // ActivityHolder
    int numberOfChildren(Item item) const override;
    const std::vector<Item>& children(Item item) const override;
    bool isItemExpandable(Item item) const override;
    bool writeItems(const std::vector<Item>& items, platform::ui::Pasteboard& pasteboard) const override;
    std::optional<QStringList> visibleColumns() const override { return std::nullopt; }

    // The pure computation, on any thread (benchmarks and tests call it directly).
    template <typename T> using Rows = std::shared_ptr<const std::vector<T>>;
    struct Snapshot {
        ZelmorDatabase::DateRangeHolder dateRange;
        Rows<ZelmorDatabase::AppActivityWithStrings> appActivities;
        Rows<ZelmorDatabase::TaskActivity> taskActivities;
        Rows<ZelmorDatabase::TaskActivity> unfilteredTaskActivities;
        std::vector<int64_t> selectedProjects;
        std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> projects;
        std::shared_ptr<const HierarchicalGroupingMode> groupingMode;
        double durationThreshold = 0;
        HierarchySortDescriptor sortDescriptor;
        double now = 0;
        QTimeZone timeZone = QTimeZone::systemTimeZone();
    };
    static std::shared_ptr<ActivityListHierarchyNode> build(const Snapshot& snapshot);
    // Whether the top-level rows and their children are few enough to show at once.
    static bool recommendsExpandingAll(const ActivityListHierarchyNode& root);

private:
    struct State;
    void deliver(Output output, bool expandAll);

    std::shared_ptr<State> m_state;
    platform::rx::BehaviorRelay<std::optional<Output>> m_output{std::nullopt};
    platform::rx::PublishSubject<platform::rx::Unit> m_dataDidChange;
    platform::rx::BehaviorRelay<bool> m_expandAllRecommended{false};
    platform::rx::DisposeBag m_disposeBag;
};

// The summed duration of the root's children; none without a tree.
std::optional<double>
totalDurationOfChildren(const std::optional<HierarchicalActivityHolder::Output>& output);

} // namespace ZelmorUI
