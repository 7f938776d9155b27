#include "platform/charts/NumberText.h"

#include <QLocale>

#include <cmath>

namespace platform::charts {

QString numberText(double value)
{
    if (!std::isfinite(value)) return {};
    const double rounded = std::round(value * 100) / 100;
    const int decimals = rounded == std::trunc(rounded)             ? 0
                         : rounded * 10 == std::trunc(rounded * 10) ? 1
                                                                    : 2;
    return QLocale().toString(rounded, 'f', decimals);
}

} // namespace platform::charts
