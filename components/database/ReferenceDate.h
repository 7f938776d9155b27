#pragma once

#include <QDateTime>

namespace ZelmorDatabase {

// The store counts time as seconds since 2001-01-01 00:00:00 UTC (a double),
// the reference date the rest of the system uses for its dates.
constexpr double kReferenceDateUnixSeconds = 978307200.0;

double referenceSecondsFromDateTime(const QDateTime& dateTime);
QDateTime dateTimeFromReferenceSeconds(double seconds);
double referenceSecondsNow();

// Drops the part of a second (towards the past), as time entries are stored.
double withoutFractionalSeconds(double seconds);

}  // namespace ZelmorDatabase
