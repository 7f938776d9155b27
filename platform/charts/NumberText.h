#pragma once

#include <QString>

namespace platform::charts {

// Labels of values that have no formatter: the number in the current locale,
// with at most two decimals.
QString numberText(double value);

} // namespace platform::charts
