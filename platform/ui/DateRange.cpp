#include "platform/ui/DateRange.h"

#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr int kDataVersion = 1;
// Far more than any range needs; anything longer is not ours.
constexpr qsizetype kMaximumDataSize = 1024;

int boundedShift(int hourShift)
{
    return std::clamp(hourShift, 0, 23);
}

bool plausible(const QDate& day)
{
    return day.isValid() && day.year() >= DateRange::kMinimumYear && day.year() <= DateRange::kMaximumYear;
}

QString kindName(DateRange::Kind kind)
{
    switch (kind) {
    case DateRange::Kind::relative:
        return QStringLiteral("relative");
    case DateRange::Kind::pastNDays:
        return QStringLiteral("pastNDays");
    case DateRange::Kind::custom:
        return QStringLiteral("custom");
    }
    return {};
}

std::optional<int> boundedInt(const QJsonValue& value, int minimum, int maximum)
{
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < minimum || number > maximum) return std::nullopt;
    return int(number);
}

std::optional<QDate> plausibleDay(const QJsonValue& value)
{
    if (!value.isString()) return std::nullopt;
    const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
    if (!plausible(day) || day.toString(Qt::ISODate) != value.toString()) return std::nullopt;
    return day;
}

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("DateRange", text, comment);
}

} // namespace

DateRange DateRange::relative(int offset, Unit unit, int hourShift)
{
    DateRange range;
    range.m_kind = Kind::relative;
    range.m_unit = unit;
    range.m_offset = std::clamp(offset, -kMaximumOffset, kMaximumOffset);
    range.m_hourShift = boundedShift(hourShift);
    return range;
}

DateRange DateRange::pastNDays(int days, int hourShift)
{
    DateRange range;
    range.m_kind = Kind::pastNDays;
    range.m_days = std::clamp(days, 1, kMaximumDays);
    range.m_hourShift = boundedShift(hourShift);
    return range;
}

DateRange DateRange::custom(const QDate& first, const QDate& last, int hourShift)
{
    DateRange range;
    range.m_kind = Kind::custom;
    range.m_customStart = std::min(first, last);
    range.m_customEnd = std::max(first, last);
    range.m_hourShift = boundedShift(hourShift);
    return range;
}

DateRange DateRange::withHourShift(int hourShift) const
{
    DateRange range = *this;
    range.m_hourShift = boundedShift(hourShift);
    return range;
}

QDate DateRange::firstDay() const
{
    const DateRangeCalendar& calendar = DateRangeCalendar::current();
    const QDate today = calendar.shiftedDay(platform::Clock::current().now(), m_hourShift);
    switch (m_kind) {
    case Kind::custom:
        return m_customStart;
    case Kind::pastNDays:
        return today.addDays(-(m_days - 1));
    case Kind::relative:
        switch (m_unit) {
        case Unit::day:
            return today.addDays(m_offset);
        case Unit::week:
            return calendar.startOfWeek(today).addDays(qint64(m_offset) * 7);
        case Unit::month:
            return QDate(today.year(), today.month(), 1).addMonths(m_offset);
        case Unit::year:
            return QDate(today.year(), 1, 1).addYears(m_offset);
        }
    }
    return today;
}

QDate DateRange::lastDay() const
{
    if (m_kind == Kind::custom) return m_customEnd;
    const QDate first = firstDay();
    if (m_kind == Kind::pastNDays) return first.addDays(m_days - 1);
    switch (m_unit) {
    case Unit::day:
        return first;
    case Unit::week:
        return first.addDays(6);
    case Unit::month:
        return first.addMonths(1).addDays(-1);
    case Unit::year:
        return first.addYears(1).addDays(-1);
    }
    return first;
}

QDateTime DateRange::startDate() const
{
    return DateRangeCalendar::current().dateAtHour(firstDay(), m_hourShift);
}

QDateTime DateRange::exclusiveEndDate() const
{
    return DateRangeCalendar::current().dateAtHour(lastDay().addDays(1), m_hourShift);
}

QDateTime DateRange::endDate() const
{
    const QDateTime end = exclusiveEndDate();
    return end.isValid() ? end.addSecs(-1) : end;
}

int DateRange::dayCount() const
{
    return int(firstDay().daysTo(lastDay())) + 1;
}

DateRange DateRange::movedBy(int steps) const
{
    if (steps == 0) return *this;
    if (m_kind == Kind::relative)
        return relative(int(std::clamp<qint64>(qint64(m_offset) + steps, -kMaximumOffset, kMaximumOffset)),
                        m_unit, m_hourShift);
    const QDate first = firstDay();
    const QDate last = lastDay();
    const qint64 by = qint64(first.daysTo(last) + 1) * steps;
    const QDate movedFirst = first.addDays(by);
    const QDate movedLast = last.addDays(by);
    // Beyond the years a range may span the range stays where it is.
    if (!plausible(movedFirst) || !plausible(movedLast)) return *this;
    return custom(movedFirst, movedLast, m_hourShift);
}

QString DateRange::formatted(const QString& dateFormat) const
{
    const QLocale& locale = DateRangeCalendar::current().locale();
    const QDate first = firstDay();
    const QDate last = lastDay();
    if (first == last) return locale.toString(first, dateFormat);
    return tr("%1 – %2", "A range of days: the first day and the last day.")
        .arg(locale.toString(first, dateFormat), locale.toString(last, dateFormat));
}

QString DateRange::localizedDescription() const
{
    const QLocale& locale = DateRangeCalendar::current().locale();
    if (m_kind == Kind::pastNDays)
        return m_days == 1 ? tr("Past Day", "Date range of the last day up to now.")
                           : tr("Past %1 Days",
                                "Date range of the last days up to today, for example \"Past 7 Days\".")
                                 .arg(m_days);
    if (m_kind == Kind::relative) {
        switch (m_unit) {
        case Unit::day:
            if (m_offset == 0) return tr("Today", "Date range: the current day.");
            if (m_offset == -1) return tr("Yesterday", "Date range: the previous day.");
            if (m_offset == 1) return tr("Tomorrow", "Date range: the next day.");
            return locale.toString(firstDay(), QLocale::LongFormat);
        case Unit::week:
            if (m_offset == 0) return tr("This Week", "Date range: the current week.");
            if (m_offset == -1) return tr("Last Week", "Date range: the previous week.");
            if (m_offset == 1) return tr("Next Week", "Date range: the next week.");
            break;
        case Unit::month:
            if (m_offset == 0) return tr("This Month", "Date range: the current month.");
            if (m_offset == -1) return tr("Last Month", "Date range: the previous month.");
            if (m_offset == 1) return tr("Next Month", "Date range: the next month.");
            return locale.toString(firstDay(), QStringLiteral("MMMM yyyy"));
        case Unit::year:
            if (m_offset == 0) return tr("This Year", "Date range: the current year.");
            if (m_offset == -1) return tr("Last Year", "Date range: the previous year.");
            if (m_offset == 1) return tr("Next Year", "Date range: the next year.");
            return QString::number(firstDay().year());
        }
    }
    return formatted(locale.dateFormat(QLocale::ShortFormat));
}

QByteArray DateRange::toData() const
{
    QJsonObject object{{QStringLiteral("version"), kDataVersion},
                       {QStringLiteral("kind"), kindName(m_kind)},
                       {QStringLiteral("hourShift"), m_hourShift}};
    switch (m_kind) {
    case Kind::relative:
        object.insert(QStringLiteral("unit"), name(m_unit));
        object.insert(QStringLiteral("offset"), m_offset);
        break;
    case Kind::pastNDays:
        object.insert(QStringLiteral("days"), m_days);
        break;
    case Kind::custom:
        object.insert(QStringLiteral("start"), m_customStart.toString(Qt::ISODate));
        object.insert(QStringLiteral("end"), m_customEnd.toString(Qt::ISODate));
        break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<DateRange> DateRange::from(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > kMaximumDataSize) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    if (boundedInt(object.value(QStringLiteral("version")), kDataVersion, kDataVersion) != kDataVersion)
        return std::nullopt;
    const std::optional<int> hourShift = boundedInt(object.value(QStringLiteral("hourShift")), 0, 23);
    if (!hourShift) return std::nullopt;
    const QString kind = object.value(QStringLiteral("kind")).toString();
    QStringList keys{QStringLiteral("version"), QStringLiteral("kind"), QStringLiteral("hourShift")};
    std::optional<DateRange> range;
    if (kind == kindName(Kind::relative)) {
        keys << QStringLiteral("unit") << QStringLiteral("offset");
        const QString unitName = object.value(QStringLiteral("unit")).toString();
        const std::optional<int> offset =
            boundedInt(object.value(QStringLiteral("offset")), -kMaximumOffset, kMaximumOffset);
        for (const Unit unit : {Unit::day, Unit::week, Unit::month, Unit::year})
            if (offset && unitName == name(unit)) range = relative(*offset, unit, *hourShift);
    } else if (kind == kindName(Kind::pastNDays)) {
        keys << QStringLiteral("days");
        if (const auto days = boundedInt(object.value(QStringLiteral("days")), 1, kMaximumDays))
            range = pastNDays(*days, *hourShift);
    } else if (kind == kindName(Kind::custom)) {
        keys << QStringLiteral("start") << QStringLiteral("end");
        const auto start = plausibleDay(object.value(QStringLiteral("start")));
        const auto end = plausibleDay(object.value(QStringLiteral("end")));
        if (start && end && *start <= *end) range = custom(*start, *end, *hourShift);
    }
    // Keys we do not know mean data we did not write.
    if (range && object.size() != keys.size()) return std::nullopt;
    return range;
}

bool DateRange::operator==(const DateRange& other) const
{
    if (m_kind != other.m_kind || m_hourShift != other.m_hourShift) return false;
    switch (m_kind) {
    case Kind::relative:
        return m_unit == other.m_unit && m_offset == other.m_offset;
    case Kind::pastNDays:
        return m_days == other.m_days;
    case Kind::custom:
        return m_customStart == other.m_customStart && m_customEnd == other.m_customEnd;
    }
    return false;
}

QString DateRange::name(Unit unit)
{
    switch (unit) {
    case Unit::day:
        return QStringLiteral("day");
    case Unit::week:
        return QStringLiteral("week");
    case Unit::month:
        return QStringLiteral("month");
    case Unit::year:
        return QStringLiteral("year");
    }
    return {};
}

} // namespace platform::ui
