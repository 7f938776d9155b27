#pragma once

#include "components/ui/GraphDataHolder.h"
#include "components/ui/StackedGraphDataHolder.h"
#include "components/ui/TimeGroupedActivityList.h"
#include "components/ui/TimeGrouper.h"

#include <QHash>

#include <optional>
#include <unordered_map>

namespace ZelmorUI {

// Time and productivity of a date range per calendar unit: the time per unit with
// the range's total and average, stacked per project and per application, and the
// score per unit. Counts the same time as TimeGroupedActivityList.
class TimeUnitGroupedActivityList {
public:
    // A stack's item: a project (none: unassigned) or an application id (none: time
    // of no application, such as a time entry).
    using ProjectItem = std::optional<int64_t>;
    using ApplicationItem = std::optional<uint32_t>;

    struct Input {
        TimeGroupedActivityList::Input activities;
        TimeGroupingMode timeGroupingMode = TimeGroupingMode::day;
        // A project hidden inside a collapsed one -> that collapsed project.
        std::unordered_map<int64_t, int64_t> collapsedProjectsMap;
        // The store's application ids by bundle identifier.
        QHash<QString, uint32_t> applicationIDs;
    };

    struct Result {
        GraphDataHolder<TimeGrouper> groupedTime;
        StackedGraphDataHolder<TimeGrouper, ProjectItem> timePerProject;
        StackedGraphDataHolder<TimeGrouper, ApplicationItem> timePerApplication;
        GraphDataHolder<TimeGrouper> productivityScore;
    };

    static Result compute(const Input& input);
};

} // namespace ZelmorUI
