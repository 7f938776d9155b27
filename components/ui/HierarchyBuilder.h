#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityListHierarchyNode.h"
#include "components/ui/HierarchySortDescriptor.h"

#include <QTimeZone>

#include <algorithm>

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace ZelmorUI {

// What a grouping mode groups: the range's activities and time entries after
// the list's narrowing (filter, projects, duration threshold), in order of start.
struct HierarchyInput {
    ZelmorDatabase::DateRangeHolder dateRange;
    std::vector<const ZelmorDatabase::AppActivityWithStrings*> appActivities;
    // Live time entries.
    std::vector<const ZelmorDatabase::TaskActivity*> taskActivities;
    // Every live time entry of the range, also those the filter hides.
    std::vector<const ZelmorDatabase::TaskActivity*> unfilteredTaskActivities;
    std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> projects;
    // Where running time entries end, in reference seconds.
    double now = 0;
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    // The activity's project wrapper, when the store has it.
    const ZelmorDatabase::ProjectWrapper* project(std::optional<int64_t> projectID) const;
    // Where a time entry ends: its end, or now while it runs.
    double endOf(const ZelmorDatabase::TaskActivity& entry) const;

    // The rows the pointers above point into; wrappers share them.
    std::shared_ptr<const std::vector<ZelmorDatabase::AppActivityWithStrings>> appStorage;
    std::shared_ptr<const std::vector<ZelmorDatabase::TaskActivity>> taskStorage;
    ActivityWrapper wrap(const ZelmorDatabase::AppActivityWithStrings* activity) const;
    ActivityWrapper wrap(const ZelmorDatabase::TaskActivity* entry) const;
};

// Cuts spans of recorded activities by time entries: the parts inside an entry
// belong to it (to the earliest where entries overlap), the rest to no entry.
class TaskActivityCover {
public:
    // `entries` sorted by start.
    TaskActivityCover(const std::vector<const ZelmorDatabase::TaskActivity*>& entries,
                      const HierarchyInput& input);

    // Calls piece(from, to, entry or null) for the parts of [start, end), in order.
    template <typename F> void split(double start, double end, F&& piece) const
    {
        // The first entry that may reach into the span: every earlier one ends before it.
        const auto first = std::upper_bound(m_maximumEnds.begin(), m_maximumEnds.end(), start);
        double cursor = start;
        for (size_t i = size_t(first - m_maximumEnds.begin()); i < m_entries.size(); ++i) {
            const double entryStart = m_entries[i]->startDate;
            if (!(entryStart < end)) break;
            const double entryEnd = std::min(end, m_ends[i]);
            if (!(entryEnd > cursor)) continue;
            if (cursor < entryStart) piece(cursor, entryStart, nullptr);
            piece(std::max(cursor, entryStart), entryEnd, m_entries[i]);
            cursor = entryEnd;
        }
        if (cursor < end) piece(cursor, end, nullptr);
    }

private:
    std::vector<const ZelmorDatabase::TaskActivity*> m_entries;
    std::vector<double> m_ends;
    std::vector<double> m_maximumEnds; // of the entries up to each index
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
    // With `uncountedLevels`, the root and that many groups at the top of the path
    // file the activity without counting it (time a time entry counts already).
    using Path = std::vector<const Specifier*>;
    void add(const Path& path, ActivityWrapper activity, double start, double end,
             size_t uncountedLevels = 0);

    // Replaces the path by the project's specifier, with its parents' before it
    // when `nested`.
    void startWithProject(Path& path, std::optional<int64_t> projectID, bool nested);

    // The tree: siblings sorted by the descriptor, single children absorbed into
    // their parents when asked. The builder is spent afterwards.
    std::shared_ptr<ActivityListHierarchyNode> finish(const HierarchySortDescriptor& sortDescriptor,
                                                      bool absorbSingleElementChildren);

private:
    struct Group;
    const std::vector<Specifier>& projectPath(std::optional<int64_t> projectID, bool nested);
    std::unique_ptr<ActivityListHierarchyNode> makeNode(Group& group,
                                                        const DetailedGroupSpecifierChain& parentID,
                                                        const HierarchySortDescriptor& sortDescriptor,
                                                        bool absorb);

    const HierarchyInput& m_input;
    std::unique_ptr<Group> m_root;
    std::unordered_map<int64_t, std::vector<Specifier>> m_projectPaths[2];
    std::vector<Specifier> m_unassignedPath;
};

} // namespace ZelmorUI
