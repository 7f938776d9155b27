#pragma once

#include "components/ui/GraphDataHolder.h"
#include "components/ui/StackedGraphDataHolder.h"
#include "components/ui/TimeGroupedActivityList.h"
#include "components/ui/TimeGrouper.h"

#include <QHash>

#include <memory>

namespace ZelmorUI {

// Time and productivity of a date range per calendar unit: the time per unit with
// the range's total and average, stacked per project and per application, and the
// score per unit. Counts the same time as TimeGroupedActivityList.
class TimeUnitGroupedActivityList {
public:
    // A project hidden inside a collapsed one -> that collapsed project.
    using CollapsedProjectsMap = QHash<int64_t, int64_t>;
    using Stacks = StackedGraphDataHolder<TimeGrouper>;

    struct Input {
        TimeGroupedActivityList::Input activities;
        TimeGroupingMode timeGroupingMode = TimeGroupingMode::day;
        CollapsedProjectsMap collapsedProjectsMap;
    };

    struct Result {
        GraphDataHolder<TimeGrouper> groupedTime;
        // Items: project ids (unassigned: time in no project).
        Stacks timePerProject;
        // Items: the store's application ids (unassigned: time of no application,
        // such as a time entry's).
        Stacks timePerApplication;
        GraphDataHolder<TimeGrouper> productivityScore;
    };

    static Result compute(const Input& input);

    // Follows the streams like TimeGroupedActivityList, whose activities it reads.
    // Called once, on the main thread, after that list's prepare.
    void prepare(const TimeGroupedActivityList& timeGroupedActivityList,
                 const platform::rx::Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
                 const platform::rx::Observable<TimeGroupingMode>& timeGroupingMode,
                 const platform::rx::Observable<TimeGroupedActivityList::Projects>& projects,
                 const platform::rx::Observable<bool>& filterAllowsTaskActivities,
                 const platform::rx::Observable<qint64>& hourShift,
                 const platform::rx::Observable<bool>& includeTaskActivitiesInProductivityScore,
                 const platform::rx::Observable<CollapsedProjectsMap>& collapsedProjectsMap,
                 WorkQueue queueForLongRunningTasks);

    // The streams of a prepared list; asking before prepare is a programming error.
    platform::rx::Observable<GraphDataHolder<TimeGrouper>> groupedTime() const;
    platform::rx::Observable<Stacks> timePerProject() const;
    platform::rx::Observable<Stacks> timePerApplication() const;
    platform::rx::Observable<GraphDataHolder<TimeGrouper>> productivityScore() const;

private:
    const platform::rx::Observable<std::shared_ptr<const Result>>& results() const;

    std::shared_ptr<const platform::rx::Observable<std::shared_ptr<const Result>>> m_results;
};

} // namespace ZelmorUI
