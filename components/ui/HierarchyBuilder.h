#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityListHierarchyNode.h"
#include "components/ui/HierarchySortDescriptor.h"

#include <QTimeZone>

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace ZelmorUI {

// What a grouping mode groups: the range's activities and time entries after
// the list's narrowing (filter, projects, duration threshold), in order of start.
struct HierarchyInput {
    ZelmorDatabase::DateRangeHolder dateRange;
    std::vector<ZelmorDatabase::AppActivityWithStrings> appActivities;
    std::vector<ZelmorDatabase::TaskActivity> taskActivities;
    // Every time entry of the range, also those the filter hides.
    std::vector<ZelmorDatabase::TaskActivity> unfilteredTaskActivities;
    std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> projects;
    // Where running time entries end, in reference seconds.
    double now = 0;
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    // The activity's project wrapper, when the store has it.
    const ZelmorDatabase::ProjectWrapper* project(std::optional<int64_t> projectID) const;
};

// Builds a tree from activities filed under paths of group specifiers: a path's
// groups are made on first use (in that order among their siblings), every
// activity counts its time, cut to the range, for each group of its path.
class HierarchyBuilder {
public:
    using Specifier = DetailedGroupSpecifierWithHash;

    HierarchyBuilder(const HierarchyInput& input);
    ~HierarchyBuilder();
    HierarchyBuilder(const HierarchyBuilder&) = delete;
    HierarchyBuilder& operator=(const HierarchyBuilder&) = delete;

    // Files the activity under the path (an empty path: under the root) and counts
    // [start, end) cut to the range. Nothing is counted or filed when the cut span
    // is empty.
    void add(std::span<const Specifier> path, const ActivityWrapper& activity, double start, double end);

    // The project's specifier, with its parents' before it when `nested`.
    void appendProjectPath(std::vector<Specifier>& path, std::optional<int64_t> projectID, bool nested) const;

    // The tree: siblings sorted by the descriptor, single children absorbed into
    // their parents when asked. The builder is spent afterwards.
    std::shared_ptr<ActivityListHierarchyNode> finish(const HierarchySortDescriptor& sortDescriptor,
                                                      bool absorbSingleElementChildren);

private:
    struct Group;
    std::unique_ptr<ActivityListHierarchyNode> makeNode(Group& group,
                                                        const DetailedGroupSpecifierChain& parentID,
                                                        const HierarchySortDescriptor& sortDescriptor,
                                                        bool absorb);

    const HierarchyInput& m_input;
    std::unique_ptr<Group> m_root;
};

} // namespace ZelmorUI
