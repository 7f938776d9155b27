#pragma once

#include <cmath>
#include <limits>

// A length for Qt geometry: whole logical pixels, rounded down; NaN, infinite,
// negative and unrepresentable lengths end as 0.
inline int wholeLength(double length)
{
    if (!std::isfinite(length) || length <= 0) return 0;
    const double whole = std::floor(length);
    return whole >= std::numeric_limits<int>::max() ? 0 : static_cast<int>(whole);
}
