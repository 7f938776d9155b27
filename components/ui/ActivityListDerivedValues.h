#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/ItemDurations.h"
#include "components/database/TaskActivity.h"
#include "components/ui/FilteredTimelineHolder.h"
#include "components/ui/TimelineHolder.h"

#include "platform/rx/Rx.h"

#include <optional>

namespace platform {
class OperationQueue;
}

namespace ZelmorUI {

class ActivityListViewModel;

// Values the window shows about what the lists show: the total time in seconds.
// A time entry's span counts (when the filter lets entries through); the
// activities recorded under it do not count a second time; everything is cut to
// the range, or to the span selected on the timeline.
class ActivityListDerivedValues {
public:
    ActivityListDerivedValues(const ActivityListViewModel& activityList, platform::OperationQueue* queue);

    const platform::rx::Observable<double>& totalDurationObservable() const { return m_totalDuration; }

    static double
    totalDuration(const FilteredTimelineHolder<ZelmorDatabase::AppActivityWithStrings>& activities,
                  const FilteredTimelineHolder<ZelmorDatabase::TaskActivity>& entries,
                  bool filterAllowsTaskActivities);

private:
    platform::rx::Observable<double> m_totalDuration;
};

// Seconds per project of the range (unassigned time counted), on the queue,
// delivered on the main thread, the newest inputs winning. Counted as the total
// above.
platform::rx::Observable<ZelmorDatabase::ItemDurations> totalDurationsByElementObservable(
    platform::rx::Driver<TimelineHolder<ZelmorDatabase::AppActivityWithStrings>> normalAppActivities,
    platform::rx::Driver<TimelineHolder<ZelmorDatabase::TaskActivity>> normalTaskActivities,
    platform::OperationQueue* queue);

// The computation of the stream above, on any thread.
ZelmorDatabase::ItemDurations
itemDurations(const TimelineHolder<ZelmorDatabase::AppActivityWithStrings>& appActivities,
              const TimelineHolder<ZelmorDatabase::TaskActivity>& taskActivities);

} // namespace ZelmorUI
