#include "platform/charts/XAxis.h"

#include <cmath>

namespace platform::charts {

void XAxis::setGranularity(double granularity)
{
    m_granularity = granularity;
    m_granularityEnabled = true;
}

double XAxis::labelStep() const
{
    if (!m_granularityEnabled || !std::isfinite(m_granularity) || m_granularity <= 0) return 1;
    return m_granularity;
}

} // namespace platform::charts
