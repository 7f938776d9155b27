#include "platform/charts/YAxis.h"

namespace platform::charts {

YAxis::YAxis(Side side) : m_side(side) {}

} // namespace platform::charts
