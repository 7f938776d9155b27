#include "components/database/DurationFormatter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace ZelmorDatabase {

namespace {

QString compact(double seconds)
{
    // A negative or unreadable duration shows as none at all.
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(std::floor(seconds)) : 0;
    if (total < 60)
        return QCoreApplication::translate("DurationFormatter", "%1s", "A duration in seconds, e.g. '45s'.")
            .arg(total);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    QStringList parts;
    if (hours > 0)
        parts << QCoreApplication::translate("DurationFormatter", "%1h",
                                             "The hours of a duration, e.g. '2h'.")
                     .arg(hours);
    if (minutes > 0)
        parts << QCoreApplication::translate("DurationFormatter", "%1m",
                                             "The minutes of a duration, e.g. '5m'.")
                     .arg(minutes);
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString DurationFormatter::format(Style style, double seconds)
{
    switch (style) {
    case Style::compact:
        return compact(seconds);
    }
    return compact(seconds);
}

} // namespace ZelmorDatabase
