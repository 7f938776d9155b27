#include "components/database/DurationFormatter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

namespace ZelmorDatabase {

namespace {

struct Parts {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 total = 0;
};

// Whole seconds of a duration that can be shown; none for a negative, NaN or
// infinite value, or one whose hours would not fit a plural count.
std::optional<Parts> split(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 3600.0 * std::numeric_limits<int>::max())
        return std::nullopt;
    Parts parts;
    parts.total = qint64(std::floor(seconds));
    parts.hours = parts.total / 3600;
    parts.minutes = (parts.total % 3600) / 60;
    parts.seconds = parts.total % 60;
    return parts;
}

QString compact(const Parts& p)
{
    if (p.total < 60)
        return QCoreApplication::translate("DurationFormatter", "%1s", "A duration in seconds, e.g. '45s'.")
            .arg(p.total);
    QStringList parts;
    if (p.hours > 0)
        parts << QCoreApplication::translate("DurationFormatter", "%1h",
                                             "The hours of a duration, e.g. '2h'.")
                     .arg(p.hours);
    if (p.minutes > 0)
        parts << QCoreApplication::translate("DurationFormatter", "%1m",
                                             "The minutes of a duration, e.g. '5m'.")
                     .arg(p.minutes);
    return parts.join(QLatin1Char(' '));
}

// A count with its unit in words. English picks the singular for one; the plural
// entry is a numerus entry, so languages with more forms translate all of them.
QString counted(qint64 n, const char* one, const char* many, const char* comment)
{
    const int count = int(n);
    return count == 1 ? QCoreApplication::translate("DurationFormatter", one, comment, count)
                      : QCoreApplication::translate("DurationFormatter", many, comment, count);
}

QString full(const Parts& p)
{
    QStringList parts;
    if (p.hours > 0)
        parts << counted(p.hours, "%n hour", "%n hours",
                         "The hours of a duration written out, e.g. '2 hours'.");
    if (p.minutes > 0)
        parts << counted(p.minutes, "%n minute", "%n minutes",
                         "The minutes of a duration written out, e.g. '5 minutes'.");
    // Seconds matter only while the duration is short.
    if (p.hours == 0 && (p.seconds > 0 || parts.isEmpty()))
        parts << counted(p.seconds, "%n second", "%n seconds",
                         "The seconds of a duration written out, e.g. '40 seconds'.");
    return parts.join(QLatin1Char(' '));
}

QString largestComponent(const Parts& p)
{
    if (p.hours > 0)
        return QCoreApplication::translate("DurationFormatter", "%1 h",
                                           "A duration rounded down to whole hours, e.g. '2 h'.")
            .arg(p.hours);
    if (p.minutes > 0)
        return QCoreApplication::translate("DurationFormatter", "%1 min",
                                           "A duration rounded down to whole minutes, e.g. '35 min'.")
            .arg(p.minutes);
    return QCoreApplication::translate("DurationFormatter", "%1 s",
                                       "A duration in whole seconds, e.g. '40 s'.")
        .arg(p.seconds);
}

} // namespace

QString DurationFormatter::format(Style style, double seconds)
{
    const std::optional<Parts> parts = split(seconds);
    if (!parts) return {};
    switch (style) {
    case Style::full:
        return full(*parts);
    case Style::largestComponent:
        return largestComponent(*parts);
    case Style::compact:
        return compact(*parts);
    }
    return compact(*parts);
}

} // namespace ZelmorDatabase
