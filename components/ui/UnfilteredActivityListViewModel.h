#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Device.h"
#include "components/database/TaskActivity.h"
#include "components/ui/TimelineHolder.h"

#include "platform/rx/Rx.h"

#include <functional>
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

// The activities and time entries of the window's date range, before any
// search, filter or project selection. Each range is read once on the queue; a
// newer range always wins over one still being read; the store's changes make the
// range be read again; the ranges before and after are read ahead on the prefetch
// queue so that stepping through ranges shows them at once (ranges up to a quarter
// long). Made and used on the main thread; the drivers deliver a value once the
// range has been read.
class UnfilteredActivityListViewModel {
public:
    using AppActivities = TimelineHolder<ZelmorDatabase::AppActivityWithStrings>;
    using TaskActivities = TimelineHolder<ZelmorDatabase::TaskActivity>;
    // The devices whose activities count; none: all of them.
    using DeviceFilter = std::optional<std::vector<ZelmorDatabase::Device>>;

    struct RangeContents;
    // Reads one range; throws StoreError. On the queues' threads.
    using Reader = std::function<RangeContents(const ZelmorDatabase::DateRangeHolder&)>;

    // Without a queue the work runs at once on the caller's thread. Without a
    // reader the store is read (read() below); with neither, nothing is delivered.
    UnfilteredActivityListViewModel(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                    platform::rx::Driver<ZelmorDatabase::DateRangeHolder> dateRange,
                                    platform::rx::Driver<DeviceFilter> deviceFilter,
                                    platform::OperationQueue* queueForLongRunningTasks,
                                    platform::OperationQueue* prefetchQueue, Reader reader = {});
    ~UnfilteredActivityListViewModel();
    UnfilteredActivityListViewModel(const UnfilteredActivityListViewModel&) = delete;
    UnfilteredActivityListViewModel& operator=(const UnfilteredActivityListViewModel&) = delete;

    // The range's application activities of every device.
    platform::rx::Driver<AppActivities> appActivitiesBeforeDeviceFilter() const;
    // Those of the devices the filter lets through.
    platform::rx::Driver<AppActivities> normalAppActivities() const;
    // The range's time entries (they belong to the user, not to a device).
    platform::rx::Driver<TaskActivities> normalTaskActivities() const;

    // One range as the store holds it now, read in one go; throws StoreError.
    struct RangeContents {
        AppActivities appActivities;
        TaskActivities taskActivities;
        bool operator==(const RangeContents&) const = default;
    };
    static RangeContents read(const ZelmorDatabase::PotentiallyMutableDatabase& db,
                              const ZelmorDatabase::DateRangeHolder& range);
    static AppActivities applyingDeviceFilter(const AppActivities& activities, const DeviceFilter& filter);

    // Ranges read ahead and kept, the shown one included.
    static constexpr std::size_t kCachedRanges = 3;
    // Longer ranges are not read ahead: a year's neighbours would hold several
    // hundred megabytes for a step the user seldom takes.
    static constexpr double kLongestRangeReadAhead = 93 * 86400.0;

private:
    struct State;
    std::shared_ptr<State> m_state;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
