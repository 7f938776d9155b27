#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/BatchCreateTasksBehavior.h"
#include "components/ui/GroupingListElement.h"
#include "components/ui/WorkQueue.h"

#include "platform/rx/Rx.h"

#include <memory>
#include <vector>

namespace ZelmorUI {

// What a batch creation would make of the shown activities, kept current as the
// selection, the activities, the time entries and the range change: the same
// proposals the batch creation writes (BatchCreateTasksBehavior::proposals), with
// the single selected project suggested. Worked out on the queue, newest input
// only; delivered on the main thread, shared with replay 1.
class BatchCreateTaskPreviewFactory {
public:
    using SelectedElements = std::vector<std::shared_ptr<const GroupingListElement>>;

    static platform::rx::Observable<std::vector<TaskActivityProposal>> previewObservable(
        const platform::rx::Observable<SelectedElements>& selectedProjects,
        const platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>>& appActivities,
        const platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>>& taskActivities,
        const platform::rx::Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
        const WorkQueue& queueForLongRunningTasks);

    // The spans of the proposals, as the timeline draws planned entries.
    static platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    spans(const platform::rx::Observable<std::vector<TaskActivityProposal>>& preview);
};

} // namespace ZelmorUI
