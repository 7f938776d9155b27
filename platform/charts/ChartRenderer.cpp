#include "platform/charts/ChartRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform::charts {

ChartRenderer::~ChartRenderer() = default;

std::optional<double> usableValue(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    constexpr double kLimit = 1e300;
    return std::clamp(value, -kLimit, kLimit);
}

} // namespace platform::charts
