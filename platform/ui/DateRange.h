#pragma once

#include "platform/ui/DateRangeCalendar.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace platform::ui {

// The range of days the user picked: a calendar unit relative to the current one
// (today, last week, this year), the past N days up to today, or a custom span of
// days. Days begin at the hour shift, so at 02:00 with shift 4 "today" is still
// the previous day. Ranges relative to now are evaluated afresh on every call.
class DateRange {
public:
    enum class Kind { relative, pastNDays, custom };
    enum class Unit { day, week, month, year };

    // Accepted bounds; from(data:) refuses anything beyond them.
    static constexpr int kMaximumOffset = 100000;
    static constexpr int kMaximumDays = 100000;
    static constexpr int kMinimumYear = 1970;
    static constexpr int kMaximumYear = 2200;

    // Today with no shift.
    DateRange() = default;

    static DateRange relative(int offset, Unit unit, int hourShift);
    static DateRange pastNDays(int days, int hourShift);
    // The days from first to last, both included.
    static DateRange custom(const QDate& first, const QDate& last, int hourShift);

    Kind kind() const { return m_kind; }
    Unit unit() const { return m_unit; }
    int offset() const { return m_offset; }
    int days() const { return m_days; }
    QDate customStart() const { return m_customStart; }
    QDate customEnd() const { return m_customEnd; }
    int hourShift() const { return m_hourShift; }
    DateRange withHourShift(int hourShift) const;

    // The first and the last day of the range, now as the current clock says.
    QDate firstDay() const;
    QDate lastDay() const;
    // The first moment of the first day (at the hour shift) and the last second of
    // the last day: dayEnd() of endDate() gives the exclusive end.
    QDateTime startDate() const;
    QDateTime endDate() const;
    // The exclusive end: the start of the day after the last one.
    QDateTime exclusiveEndDate() const;
    int dayCount() const;

    // Moved by steps: a relative range by its offset, the others by their length in
    // days (the past N days thus become the custom span of N days before them).
    DateRange movedBy(int steps) const;

    // "Today", "Last Week", "Past 7 Days", or the days it spans.
    QString localizedDescription() const;
    // The range's days written with a QLocale date format ("ddd dd MMM yyyy"); one
    // day for a one-day range, first and last day otherwise.
    QString formatted(const QString& dateFormat) const;

    QByteArray toData() const;
    // Refuses data that toData() did not write: wrong size, version, kind, unit or
    // types, offsets and counts out of bounds, a span that ends before it starts or
    // lies outside plausible years, an hour shift outside 0...23.
    static std::optional<DateRange> from(const QByteArray& data);

    // Same kind and same fields (what a menu's check mark compares).
    bool operator==(const DateRange&) const;

    static QString name(Unit unit);

private:
    Kind m_kind = Kind::relative;
    Unit m_unit = Unit::day;
    int m_offset = 0;
    int m_days = 1;
    QDate m_customStart;
    QDate m_customEnd;
    int m_hourShift = 0;
};

} // namespace platform::ui
