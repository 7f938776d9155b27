#include "platform/ui/DateRangeCalendar.h"

namespace platform::ui {

namespace {

const DateRangeCalendar* g_override = nullptr;

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

} // namespace

DateRangeCalendar::DateRangeCalendar() : m_timeZone(QTimeZone::systemTimeZone()), m_locale(QLocale()) {}

DateRangeCalendar::DateRangeCalendar(QTimeZone timeZone, QLocale locale)
    : m_timeZone(std::move(timeZone)), m_locale(std::move(locale))
{
}

QDateTime DateRangeCalendar::dateAtHour(const QDate& day, int hour) const
{
    if (!day.isValid() || hour < 0 || hour > 23) return {};
    // The wall-clock reading as if it were UTC; the real moment is that minus the
    // offset in force then. Qt resolves gaps and repeats its own way, so the
    // offsets a day before and after are tried and checked here.
    const qint64 wall = QDateTime(day, QTime(hour, 0), Qt::UTC).toSecsSinceEpoch();
    const auto offsetAt = [this](qint64 utc) {
        return m_timeZone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC));
    };
    const int before = offsetAt(wall - kSecondsPerDay);
    const int after = offsetAt(wall + kSecondsPerDay);
    qint64 best = 0;
    bool found = false;
    for (const int offset : {before, after}) {
        const qint64 candidate = wall - offset;
        if (offsetAt(candidate) != offset) continue;
        if (!found || candidate < best) best = candidate; // a repeated hour: its first occurrence
        found = true;
    }
    if (!found) {
        // In a gap: the transition that opened it is the first valid moment after.
        const QTimeZone::OffsetData next = m_timeZone.nextTransition(
            QDateTime::fromSecsSinceEpoch(wall - std::max(before, after) - 1, Qt::UTC));
        if (!next.atUtc.isValid()) return {};
        best = next.atUtc.toSecsSinceEpoch();
    }
    return QDateTime::fromSecsSinceEpoch(best, m_timeZone);
}

QDate DateRangeCalendar::shiftedDay(const QDateTime& moment, int hourShift) const
{
    if (!moment.isValid()) return {};
    const QDateTime local = moment.toTimeZone(m_timeZone);
    const QDate day = local.date();
    // Compared with the day's start, not the wall-clock hour, so a shift hour that a
    // gap skips still begins the day at the first moment after the gap.
    return moment < dateAtHour(day, hourShift) ? day.addDays(-1) : day;
}

QDateTime DateRangeCalendar::dayEnd(const QDateTime& moment, int hourShift) const
{
    const QDate day = shiftedDay(moment, hourShift);
    if (!day.isValid()) return {};
    return dateAtHour(day.addDays(1), hourShift);
}

int DateRangeCalendar::dayCount(const QDateTime& start, const QDateTime& end, int hourShift) const
{
    if (!start.isValid() || !end.isValid() || end <= start) return 0;
    const QDate first = shiftedDay(start, hourShift);
    const QDate last = shiftedDay(end, hourShift);
    int days = int(first.daysTo(last));
    // A start inside a day leaves that day incomplete.
    if (dateAtHour(first, hourShift) < start) days -= 1;
    return std::max(days, 0);
}

QDate DateRangeCalendar::startOfWeek(const QDate& day) const
{
    const int first = int(m_locale.firstDayOfWeek());
    const int back = (day.dayOfWeek() - first + 7) % 7;
    return day.addDays(-back);
}

const DateRangeCalendar& DateRangeCalendar::current()
{
    if (g_override) return *g_override;
    // Read afresh so a change of the system's zone is seen by the next range.
    thread_local DateRangeCalendar system;
    system = DateRangeCalendar();
    return system;
}

ScopedDateRangeCalendar::ScopedDateRangeCalendar(DateRangeCalendar calendar)
    : m_previous(g_override), m_calendar(std::move(calendar))
{
    g_override = &m_calendar;
}

ScopedDateRangeCalendar::~ScopedDateRangeCalendar()
{
    g_override = m_previous;
}

} // namespace platform::ui
