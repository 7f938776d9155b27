#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/ui/TimelineElement.h"

#include "platform/rx/Rx.h"

#include <memory>
#include <vector>

namespace platform {
class OperationQueue;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// The spans the user's integrations report for the timeline's day. No integration
// reports spans yet, so every range gives an empty list, and only while the
// timeline is active (a range of one day).
class IntegrationEventViewModel {
public:
    IntegrationEventViewModel(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                              const platform::rx::Driver<ZelmorDatabase::DateRangeHolder>& dateRange,
                              const platform::rx::Driver<bool>& timelineIsActive,
                              platform::OperationQueue* queueForLongRunningTasks);

    platform::rx::Observable<std::vector<IntegrationEvent>> integrationEvents() const { return m_events; }

private:
    platform::rx::Observable<std::vector<IntegrationEvent>> m_events;
};

} // namespace ZelmorUI
