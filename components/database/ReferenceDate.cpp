#include "components/database/ReferenceDate.h"

#include <cmath>

namespace ZelmorDatabase {

double referenceSecondsFromDateTime(const QDateTime& dateTime)
{
    return double(dateTime.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateUnixSeconds;
}

QDateTime dateTimeFromReferenceSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(
        qint64(std::llround((seconds + kReferenceDateUnixSeconds) * 1000.0)), Qt::UTC);
}

double referenceSecondsNow()
{
    return referenceSecondsFromDateTime(QDateTime::currentDateTimeUtc());
}

double withoutFractionalSeconds(double seconds)
{
    return std::floor(seconds);
}

}  // namespace ZelmorDatabase
