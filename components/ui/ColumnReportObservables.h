#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/FlatActivityHolder.h"
#include "components/ui/ReportColumnGrouping.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportColumnSortDescriptor.h"
#include "components/ui/ReportContext.h"

#include "platform/rx/Observable.h"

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

// The column report of the shown activities as the lists of a FlatActivityHolder:
// rows (ReportRow), their context and the shown columns. Recomputed on the queue
// (inline without one) whenever one of the inputs delivers while `active` is true,
// and only then; delivered on the main thread. Becoming active again with the same
// inputs computes nothing. A newer input drops work still queued or running for an
// older one, so only the newest report arrives.
platform::rx::Observable<std::optional<FlatActivityHolder::ActivityList>> makeColumnReportObservable(
    const platform::rx::Observable<std::shared_ptr<const ReportContext>>& context,
    const platform::rx::Observable<std::shared_ptr<const ReportColumnGrouping>>& reportColumnGrouping,
    const platform::rx::Observable<std::vector<ReportColumnSortDescriptor>>& sortDescriptors,
    const platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>>&
        filteredAppActivities,
    const platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>>& filteredTaskActivities,
    const platform::rx::Observable<bool>& active, platform::OperationQueue* queueForLongRunningTasks);

// The same report of everything the store holds for the date range, without the
// window's search and filters: what a report of the whole account shows. It is
// computed here, from the local store (there is no web service); the store is read
// again after its activities or time entries change. Computed on the queue, or on a
// global queue without one.
platform::rx::Observable<std::optional<FlatActivityHolder::ActivityList>> makeColumnReportWebObservable(
    const std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>& db,
    const platform::rx::Observable<std::shared_ptr<const ReportContext>>& context,
    const platform::rx::Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
    const platform::rx::Observable<std::shared_ptr<const ReportColumnGrouping>>& reportColumnGrouping,
    const platform::rx::Observable<std::vector<ReportColumnSortDescriptor>>& sortDescriptors,
    const platform::rx::Observable<bool>& active,
    platform::OperationQueue* queueForLongRunningTasks = nullptr);

} // namespace ZelmorUI
