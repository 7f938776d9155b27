#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/ui/Group.h"
#include "components/ui/TimeGroupingMode.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace ZelmorUI {

// Cuts a date range into consecutive calendar units. Days start at the hour shift
// (the user's day may end after midnight), weeks on the locale's first weekday;
// both follow the time zone's wall clock, so a day across a daylight-saving change
// lasts 23 or 25 hours.
class TimeGrouper {
public:
    using Group = ZelmorUI::Group;

    explicit TimeGrouper(TimeGroupingMode mode, int hourShift = 0,
                         Qt::DayOfWeek firstWeekday = QLocale().firstDayOfWeek(),
                         const QTimeZone& timeZone = QTimeZone::systemTimeZone());

    TimeGroupingMode mode() const { return m_mode; }
    int hourShift() const { return m_hourShift; }
    Qt::DayOfWeek firstWeekday() const { return m_firstWeekday; }

    // Every group that overlaps the range, empty ones included, in order; the first
    // starts at or before the range's start. An empty or unreadable range has none.
    std::vector<Group> groups(const ZelmorDatabase::DateRangeHolder& range) const;

    // The start of the group that holds the moment, and the start of the group after it.
    QDateTime startOfGroup(const QDateTime& moment) const;
    QDateTime startOfNextGroup(const QDateTime& groupStart) const;

    // The group of `groups` that holds the moment (reference seconds), if any.
    static std::optional<std::size_t> indexOfGroup(const std::vector<Group>& groups, double referenceSeconds);

    bool operator==(const TimeGrouper&) const = default;

private:
    QDateTime startOfDay(QDate date) const;
    // The date whose (shifted) day holds the moment.
    QDate dayOf(const QDateTime& moment) const;
    Group makeGroup(int index, const QDateTime& start, const QDateTime& end) const;

    TimeGroupingMode m_mode;
    int m_hourShift;
    Qt::DayOfWeek m_firstWeekday;
    QTimeZone m_timeZone;
};

} // namespace ZelmorUI
