#include "platform/charts/ChartData.h"

#include "platform/charts/DataSet.h"

namespace platform::charts {

ChartData::~ChartData() = default;

std::size_t ChartData::entryCount() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < dataSetCount(); ++i) {
        if (const auto set = dataSetAt(i)) count += set->entryCount();
    }
    return count;
}

} // namespace platform::charts
