#include "components/ui/IntegrationEventViewModel.h"

namespace ZelmorUI {

IntegrationEventViewModel::IntegrationEventViewModel(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>,
    const platform::rx::Driver<ZelmorDatabase::DateRangeHolder>& dateRange,
    const platform::rx::Driver<bool>& timelineIsActive, platform::OperationQueue*)
{
    m_events = platform::rx::combineLatest(dateRange, timelineIsActive,
                                           [](const ZelmorDatabase::DateRangeHolder&, const bool&) {
                                               return std::vector<IntegrationEvent>{};
                                           })
                   .asObservable();
}

} // namespace ZelmorUI
