#include "components/ui/TimeGrouper.h"

#include "components/database/ReferenceDate.h"
#include "components/ui/DateComponentGroupingMode.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace ZelmorUI {

namespace {

// Ranges longer than this are not cut into groups: a stored range of garbage must
// not make millions of them.
constexpr double maximumRangeSeconds = 200.0 * 366 * 86400;

} // namespace

TimeGrouper::TimeGrouper(TimeGroupingMode mode, int hourShift, Qt::DayOfWeek firstWeekday,
                         const QTimeZone& timeZone)
    : m_mode(mode), m_hourShift(std::clamp(hourShift, 0, 23)), m_firstWeekday(firstWeekday),
      m_timeZone(timeZone.isValid() ? timeZone : QTimeZone::systemTimeZone())
{
}

QDateTime TimeGrouper::startOfDay(QDate date) const
{
    QDateTime start(date, QTime(m_hourShift, 0), m_timeZone);
    // A shift hour that the clock skips this day (spring forward) starts at the
    // first hour after it.
    for (int hour = m_hourShift + 1; !start.isValid() && hour < 24; ++hour)
        start = QDateTime(date, QTime(hour, 0), m_timeZone);
    return start;
}

QDate TimeGrouper::dayOf(const QDateTime& moment) const
{
    const QDate date = moment.toTimeZone(m_timeZone).date();
    return moment < startOfDay(date) ? date.addDays(-1) : date;
}

QDateTime TimeGrouper::startOfGroup(const QDateTime& moment) const
{
    switch (m_mode) {
    case TimeGroupingMode::hour: {
        // On the offset from UTC, so that a repeated hour in autumn stays two hours.
        const qint64 seconds = moment.toSecsSinceEpoch();
        const qint64 local = seconds + m_timeZone.offsetFromUtc(moment);
        const qint64 intoHour = ((local % 3600) + 3600) % 3600;
        return QDateTime::fromSecsSinceEpoch(seconds - intoHour, m_timeZone);
    }
    case TimeGroupingMode::day:
        return startOfDay(dayOf(moment));
    case TimeGroupingMode::week: {
        const QDate day = dayOf(moment);
        const int back = (day.dayOfWeek() - int(m_firstWeekday) + 7) % 7;
        return startOfDay(day.addDays(-back));
    }
    case TimeGroupingMode::month: {
        const QDate day = dayOf(moment);
        return startOfDay(QDate(day.year(), day.month(), 1));
    }
    case TimeGroupingMode::year:
        return startOfDay(QDate(dayOf(moment).year(), 1, 1));
    }
    return moment;
}

QDateTime TimeGrouper::startOfNextGroup(const QDateTime& groupStart) const
{
    switch (m_mode) {
    case TimeGroupingMode::hour:
        return groupStart.addSecs(3600);
    case TimeGroupingMode::day:
        return startOfDay(dayOf(groupStart).addDays(1));
    case TimeGroupingMode::week:
        return startOfDay(dayOf(groupStart).addDays(7));
    case TimeGroupingMode::month:
        return startOfDay(dayOf(groupStart).addMonths(1));
    case TimeGroupingMode::year:
        return startOfDay(dayOf(groupStart).addYears(1));
    }
    return groupStart;
}

std::vector<TimeGrouper::Group> TimeGrouper::groups(const ZelmorDatabase::DateRangeHolder& range) const
{
    std::vector<Group> result;
    if (!std::isfinite(range.startDate) || !std::isfinite(range.endDate) ||
        range.endDate <= range.startDate || range.duration() > maximumRangeSeconds)
        return result;
    const QDateTime end = ZelmorDatabase::dateTimeFromReferenceSeconds(range.endDate);
    QDateTime start = startOfGroup(ZelmorDatabase::dateTimeFromReferenceSeconds(range.startDate));
    while (start < end) {
        const QDateTime next = startOfNextGroup(start);
        if (next <= start) break; // a calendar the clock cannot step through
        result.push_back(makeGroup(int(result.size()), start, next));
        start = next;
    }
    return result;
}

std::optional<std::size_t> TimeGrouper::indexOfGroup(const std::vector<Group>& groups,
                                                     double referenceSeconds)
{
    const auto after =
        std::upper_bound(groups.begin(), groups.end(), referenceSeconds,
                         [](double t, const Group& group) { return t < group.dateRange->startDate; });
    if (after == groups.begin()) return std::nullopt;
    const auto holder = std::prev(after);
    if (referenceSeconds >= holder->dateRange->endDate) return std::nullopt;
    return std::size_t(holder - groups.begin());
}

TimeGrouper::Group TimeGrouper::makeGroup(int index, const QDateTime& start, const QDateTime& end) const
{
    const QLocale locale;
    const QDateTime local = start.toTimeZone(m_timeZone);
    const QDate day = m_mode == TimeGroupingMode::hour ? local.date() : dayOf(start);
    Group group;
    group.index = index;
    group.dateRange = ZelmorDatabase::DateRangeHolder{ZelmorDatabase::referenceSecondsFromDateTime(start),
                                                      ZelmorDatabase::referenceSecondsFromDateTime(end)};
    switch (m_mode) {
    case TimeGroupingMode::hour: {
        const bool ampm = localeUsesAMPMHourFormat(locale);
        const int hour = local.time().hour();
        group.shortTitle = labelForComponent(DateComponentGroupingMode::hourOfDay, hour, false, ampm);
        group.longTitle =
            QCoreApplication::translate("TimeGrouper", "%1, %2",
                                        "A date and an hour of it, e.g. 'Monday, 3 May, 13:00'.")
                .arg(locale.toString(day, QLocale::LongFormat),
                     labelForComponent(DateComponentGroupingMode::hourOfDay, hour, true, ampm));
        break;
    }
    case TimeGroupingMode::day:
        group.shortTitle = QCoreApplication::translate("TimeGrouper", "%1 %2",
                                                       "A short weekday and day of the month, e.g. 'Mon 3'.")
                               .arg(locale.standaloneDayName(day.dayOfWeek(), QLocale::ShortFormat))
                               .arg(day.day());
        group.longTitle = locale.toString(day, QLocale::LongFormat);
        break;
    case TimeGroupingMode::week: {
        const QDate last = dayOf(end).addDays(-1);
        group.shortTitle = QCoreApplication::translate("TimeGrouper", "%1 %2",
                                                       "A short month and day of the month, e.g. 'May 3'.")
                               .arg(locale.standaloneMonthName(day.month(), QLocale::ShortFormat))
                               .arg(day.day());
        group.longTitle =
            QCoreApplication::translate("TimeGrouper", "%1 – %2", "The first and the last day of a week.")
                .arg(locale.toString(day, QLocale::LongFormat), locale.toString(last, QLocale::LongFormat));
        break;
    }
    case TimeGroupingMode::month:
        group.shortTitle = locale.standaloneMonthName(day.month(), QLocale::ShortFormat);
        group.longTitle =
            QCoreApplication::translate("TimeGrouper", "%1 %2", "A month and its year, e.g. 'May 2026'.")
                .arg(locale.standaloneMonthName(day.month(), QLocale::LongFormat))
                .arg(day.year());
        break;
    case TimeGroupingMode::year:
        group.shortTitle = QString::number(day.year());
        group.longTitle = group.shortTitle;
        break;
    }
    return group;
}

} // namespace ZelmorUI
