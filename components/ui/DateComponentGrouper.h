#pragma once

#include "components/ui/DateComponentGroupingMode.h"
#include "components/ui/Group.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <vector>

namespace ZelmorUI {

// Groups moments by a date component: the 24 hours of the day, or the weekdays in
// the locale's order. A moment before the hour shift counts for the previous
// weekday, as the user's day has not ended yet.
class DateComponentGrouper {
public:
    using Group = ZelmorUI::Group;

    explicit DateComponentGrouper(DateComponentGroupingMode mode, int hourShift = 0,
                                  Qt::DayOfWeek firstWeekday = QLocale().firstDayOfWeek(),
                                  const QTimeZone& timeZone = QTimeZone::systemTimeZone(),
                                  bool shouldUseAMPMHourFormat = localeUsesAMPMHourFormat());

    DateComponentGroupingMode mode() const { return m_mode; }
    int hourShift() const { return m_hourShift; }

    // Hours 0…23, or the seven weekdays starting on the first weekday; each group's
    // index is its component number.
    std::vector<Group> groups() const;

    // The component of a moment in reference seconds: its hour, or its ISO weekday
    // (1 Monday … 7 Sunday) of the shifted day.
    int component(double referenceSeconds) const;
    // The same for a moment given as wall-clock seconds since the reference date.
    int componentOfWallClock(double wallClockSeconds) const;

    // Where the component stands in `groups()`; -1 for a number that is none.
    int position(int component) const;

    bool operator==(const DateComponentGrouper&) const = default;

private:
    DateComponentGroupingMode m_mode;
    int m_hourShift;
    Qt::DayOfWeek m_firstWeekday;
    QTimeZone m_timeZone;
    bool m_shouldUseAMPMHourFormat;
};

} // namespace ZelmorUI
