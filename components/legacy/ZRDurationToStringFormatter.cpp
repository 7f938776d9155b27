#include "components/legacy/ZRDurationToStringFormatter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace ZelmorLegacy {

QString ZRDurationToStringFormatter::shortStringForDuration(double seconds, int maxComponents,
                                                            bool alwaysShowMinutes)
{
    const auto unit = [](qint64 value, int index) {
        switch (index) {
        case 0:
            return QCoreApplication::translate("ZRDurationToStringFormatter", "%1d",
                                               "Short duration component: a number of days.")
                .arg(value);
        case 1:
            return QCoreApplication::translate("ZRDurationToStringFormatter", "%1h",
                                               "Short duration component: a number of hours.")
                .arg(value);
        case 2:
            return QCoreApplication::translate("ZRDurationToStringFormatter", "%1m",
                                               "Short duration component: a number of minutes.")
                .arg(value);
        default:
            return QCoreApplication::translate("ZRDurationToStringFormatter", "%1s",
                                               "Short duration component: a number of seconds.")
                .arg(value);
        }
    };

    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds)) : 0;
    if (total == 0) return unit(0, 2);
    const qint64 values[] = {total / 86400, total % 86400 / 3600, total % 3600 / 60, total % 60};

    int first = 0;
    while (values[first] == 0)
        ++first;
    const int last = std::min(3, first + std::max(1, maxComponents) - 1);

    QStringList parts;
    for (int i = first; i <= last; ++i) {
        const bool keepMinutes = alwaysShowMinutes && i == 2 && first <= 1;
        if (values[i] != 0 || i == first || keepMinutes) parts << unit(values[i], i);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace ZelmorLegacy
