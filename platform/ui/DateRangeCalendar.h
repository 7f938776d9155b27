#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace platform::ui {

// The calendar every date range is computed in: the time zone days are counted in
// and the locale whose first weekday starts a week. The system's own unless a
// test (or a preference) puts another one in place.
class DateRangeCalendar {
public:
    DateRangeCalendar();
    DateRangeCalendar(QTimeZone timeZone, QLocale locale);

    const QTimeZone& timeZone() const { return m_timeZone; }
    const QLocale& locale() const { return m_locale; }

    // The moment the given day shows the hour (minute and second 0). In a gap (the
    // clocks jump over that hour) the first valid moment after it; when the hour
    // repeats (the clocks go back), its first occurrence. Invalid for an invalid day
    // or an hour outside 0...23.
    QDateTime dateAtHour(const QDate& day, int hour) const;

    // The day a moment belongs to when days begin at hourShift: before that hour of
    // the wall clock it still belongs to the previous day.
    QDate shiftedDay(const QDateTime& moment, int hourShift) const;

    // The end of the day that holds the moment, with days beginning at hourShift:
    // the next day's start at the shift (23 or 25 hours on the days the clocks
    // change, never a fixed 24 hours). Exclusive.
    QDateTime dayEnd(const QDateTime& moment, int hourShift) const;

    // Whole days from start to end (exclusive) with days beginning at hourShift: one
    // whole day counts 1, also on 23- and 25-hour days; a part of a day counts 0.
    int dayCount(const QDateTime& start, const QDateTime& end, int hourShift) const;

    // The first day of the week that holds the day (the locale's first weekday).
    QDate startOfWeek(const QDate& day) const;

    // The calendar in use.
    static const DateRangeCalendar& current();

private:
    QTimeZone m_timeZone;
    QLocale m_locale;
};

// Puts another calendar in place of DateRangeCalendar::current() for as long as it
// lives (tests; nested use restores the previous one).
class ScopedDateRangeCalendar {
public:
    explicit ScopedDateRangeCalendar(DateRangeCalendar calendar);
    ~ScopedDateRangeCalendar();
    ScopedDateRangeCalendar(const ScopedDateRangeCalendar&) = delete;
    ScopedDateRangeCalendar& operator=(const ScopedDateRangeCalendar&) = delete;

private:
    const DateRangeCalendar* m_previous;
    DateRangeCalendar m_calendar;
};

} // namespace platform::ui
