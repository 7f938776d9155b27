#include "platform/ui/DateRange.h"
#include "platform/ui/DateRangeCalendar.h"

#include "platform/foundation/TestClock.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using platform::ScopedCurrentClock;
using platform::TestClock;
using platform::ui::DateRange;
using platform::ui::DateRangeCalendar;
using platform::ui::ScopedDateRangeCalendar;
using Unit = DateRange::Unit;

namespace {

// Two zones with their own rules for the clock change and two locales with their
// own first weekday.
struct Zone {
    const char* name;
    const char* locale;
    QDate monday;     // a Monday in March 2026 before the spring change
    QDate weekStart;  // the first day of that Monday's week in the locale
    QDate springDay;  // the day the clocks go forward (02:00 -> 03:00)
    QDate autumnDay;  // the day the clocks go back
    int repeatedHour; // the hour that happens twice on the autumn day
};

const Zone kZones[] = {
    {"Europe/Berlin", "de_DE", QDate(2026, 3, 9), QDate(2026, 3, 9), QDate(2026, 3, 29), QDate(2026, 10, 25),
     2},
    {"America/New_York", "en_US", QDate(2026, 3, 9), QDate(2026, 3, 8), QDate(2026, 3, 8), QDate(2026, 11, 1),
     1},
};

void PrintTo(const Zone& zone, std::ostream* os)
{
    *os << zone.name;
}

class DateRangeTest : public testing::TestWithParam<Zone> {
protected:
    QTimeZone zone{GetParam().name};
    ScopedDateRangeCalendar calendar{DateRangeCalendar(zone, QLocale(QString(GetParam().locale)))};
    TestClock clock;
    ScopedCurrentClock currentClock{&clock};

    QDateTime local(const QDate& day, int hour, int minute = 0) const
    {
        return QDateTime(day, QTime(hour, minute), zone);
    }
    void setNow(const QDate& day, int hour, int minute = 0)
    {
        clock.setNow(local(day, hour, minute).toUTC());
    }
    static qint64 hours(const QDateTime& from, const QDateTime& to) { return from.secsTo(to) / 3600; }
};

TEST_P(DateRangeTest, ShortcutsCoverTheDaysOfTheCurrentUnit)
{
    const Zone& z = GetParam();
    const QDate wednesday = z.monday.addDays(2);
    setNow(wednesday, 10);
    struct Case {
        DateRange range;
        QDate first, last;
    } cases[] = {
        {DateRange::relative(0, Unit::day, 0), wednesday, wednesday},
        {DateRange::relative(-1, Unit::day, 0), wednesday.addDays(-1), wednesday.addDays(-1)},
        {DateRange::relative(0, Unit::week, 0), z.weekStart, z.weekStart.addDays(6)},
        {DateRange::relative(-1, Unit::week, 0), z.weekStart.addDays(-7), z.weekStart.addDays(-1)},
        {DateRange::relative(0, Unit::month, 0), QDate(2026, 3, 1), QDate(2026, 3, 31)},
        {DateRange::relative(-1, Unit::month, 0), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {DateRange::relative(0, Unit::year, 0), QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {DateRange::pastNDays(7, 0), wednesday.addDays(-6), wednesday},
        {DateRange::pastNDays(1, 0), wednesday, wednesday},
        {DateRange::custom(QDate(2026, 2, 3), QDate(2026, 2, 5), 0), QDate(2026, 2, 3), QDate(2026, 2, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.toData().toStdString());
        EXPECT_EQ(c.range.firstDay(), c.first);
        EXPECT_EQ(c.range.lastDay(), c.last);
        EXPECT_EQ(c.range.startDate(), local(c.first, 0));
        EXPECT_EQ(c.range.exclusiveEndDate(), local(c.last.addDays(1), 0));
        EXPECT_EQ(c.range.endDate(), local(c.last.addDays(1), 0).addSecs(-1));
        EXPECT_EQ(c.range.dayCount(), c.first.daysTo(c.last) + 1);
    }
}

TEST_P(DateRangeTest, TheDayBeginsAtTheHourShift)
{
    const QDate day = GetParam().monday;
    struct Case {
        int hour, minute, shift;
        QDate today;
    } cases[] = {
        {2, 0, 0, day}, {2, 0, 4, day.addDays(-1)}, {3, 59, 4, day.addDays(-1)},
        {4, 0, 4, day}, {23, 59, 4, day},           {0, 0, 0, day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " shift " << c.shift);
        setNow(day, c.hour, c.minute);
        const DateRange today = DateRange::relative(0, Unit::day, c.shift);
        EXPECT_EQ(today.firstDay(), c.today);
        EXPECT_EQ(today.startDate(), local(c.today, c.shift));
        EXPECT_EQ(today.exclusiveEndDate(), local(c.today.addDays(1), c.shift));
        // The week too is the one that holds now minus the shift.
        const DateRange week = DateRange::relative(0, Unit::week, c.shift);
        EXPECT_EQ(week.firstDay(), DateRangeCalendar::current().startOfWeek(c.today));
    }
}

TEST_P(DateRangeTest, DaysWhenTheClocksChangeKeepTheirWallClockBounds)
{
    const Zone& z = GetParam();
    const DateRangeCalendar& calendar = DateRangeCalendar::current();
    struct Case {
        QDate day;
        int shift;
        qint64 hoursLong;
    } cases[] = {
        // With shift 4 the change at night belongs to the day before.
        {z.springDay, 0, 23}, {z.springDay.addDays(-1), 4, 23}, {z.springDay, 4, 24},
        {z.autumnDay, 0, 25}, {z.autumnDay.addDays(-1), 4, 25}, {z.autumnDay, 4, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.toString(Qt::ISODate).toStdString() << " shift " << c.shift);
        setNow(c.day, 12);
        const DateRange today = DateRange::relative(0, Unit::day, c.shift);
        EXPECT_EQ(today.startDate(), local(c.day, c.shift));
        EXPECT_EQ(today.exclusiveEndDate(), local(c.day.addDays(1), c.shift));
        EXPECT_EQ(hours(today.startDate(), today.exclusiveEndDate()), c.hoursLong);
        EXPECT_EQ(today.dayCount(), 1);
        EXPECT_EQ(calendar.dayCount(today.startDate(), today.exclusiveEndDate(), c.shift), 1);
        EXPECT_EQ(calendar.dayEnd(today.startDate(), c.shift), today.exclusiveEndDate());
        EXPECT_EQ(calendar.dayEnd(today.endDate(), c.shift), today.exclusiveEndDate());
    }
}

TEST_P(DateRangeTest, AnHourTheClocksSkipOrRepeatResolvesToItsFirstValidMoment)
{
    const Zone& z = GetParam();
    const DateRangeCalendar& calendar = DateRangeCalendar::current();
    // 02:00 does not exist on the spring day: the day starts at 03:00.
    const QDateTime springStart = calendar.dateAtHour(z.springDay, 2);
    EXPECT_EQ(springStart, local(z.springDay, 3));
    EXPECT_EQ(springStart.toTimeZone(zone).time(), QTime(3, 0));
    // The repeated hour on the autumn day: its first occurrence, an hour before the second.
    const QDateTime autumnStart = calendar.dateAtHour(z.autumnDay, z.repeatedHour);
    EXPECT_EQ(autumnStart.toTimeZone(zone).time(), QTime(z.repeatedHour, 0));
    EXPECT_EQ(autumnStart.secsTo(calendar.dateAtHour(z.autumnDay, z.repeatedHour + 1)), 2 * 3600);
    EXPECT_EQ(calendar.dateAtHour(z.autumnDay, z.repeatedHour - 1).secsTo(autumnStart), 3600);
    // The day with such a shift still counts as one and ends at the next day's shift hour.
    EXPECT_EQ(calendar.dayCount(springStart, calendar.dateAtHour(z.springDay.addDays(1), 2), 2), 1);
    EXPECT_EQ(calendar.shiftedDay(springStart, 2), z.springDay);
    EXPECT_EQ(calendar.shiftedDay(springStart.addSecs(-1), 2), z.springDay.addDays(-1));
    // Refused inputs give no date.
    EXPECT_FALSE(calendar.dateAtHour(z.springDay, 24).isValid());
    EXPECT_FALSE(calendar.dateAtHour(QDate(), 0).isValid());
}

TEST_P(DateRangeTest, DayCountCountsWholeDaysOnly)
{
    const DateRangeCalendar& calendar = DateRangeCalendar::current();
    const QDate day = GetParam().springDay;
    EXPECT_EQ(calendar.dayCount(local(day, 4), local(day.addDays(7), 4), 4), 7);
    EXPECT_EQ(calendar.dayCount(local(day, 4), local(day, 15), 4), 0);
    EXPECT_EQ(calendar.dayCount(local(day, 10), local(day.addDays(1), 4), 4), 0);
    EXPECT_EQ(calendar.dayCount(local(day, 5), local(day, 4), 4), 0);
}

TEST_P(DateRangeTest, SteppingMovesByTheOffsetOrByTheLength)
{
    const QDate wednesday = GetParam().monday.addDays(2);
    setNow(wednesday, 10);
    EXPECT_EQ(DateRange::relative(0, Unit::day, 4).movedBy(-1), DateRange::relative(-1, Unit::day, 4));
    EXPECT_EQ(DateRange::relative(-1, Unit::month, 0).movedBy(3), DateRange::relative(2, Unit::month, 0));
    EXPECT_EQ(DateRange::pastNDays(7, 4).movedBy(-1),
              DateRange::custom(wednesday.addDays(-13), wednesday.addDays(-7), 4));
    EXPECT_EQ(DateRange::pastNDays(7, 4).movedBy(0), DateRange::pastNDays(7, 4));
    const DateRange span = DateRange::custom(QDate(2026, 2, 27), QDate(2026, 3, 1), 0);
    EXPECT_EQ(span.movedBy(1), DateRange::custom(QDate(2026, 3, 2), QDate(2026, 3, 4), 0));
    EXPECT_EQ(span.movedBy(-2), DateRange::custom(QDate(2026, 2, 21), QDate(2026, 2, 23), 0));
    // Past the plausible years the range stays put; offsets stay in bounds.
    const DateRange late = DateRange::custom(QDate(2200, 12, 30), QDate(2200, 12, 31), 0);
    EXPECT_EQ(late.movedBy(1), late);
    EXPECT_EQ(DateRange::relative(DateRange::kMaximumOffset, Unit::day, 0).movedBy(1).offset(),
              DateRange::kMaximumOffset);
}

TEST_P(DateRangeTest, EqualityComparesKindAndFields)
{
    EXPECT_EQ(DateRange::relative(0, Unit::day, 4), DateRange::relative(0, Unit::day, 4));
    EXPECT_NE(DateRange::relative(0, Unit::day, 4), DateRange::relative(0, Unit::day, 0));
    EXPECT_NE(DateRange::relative(0, Unit::day, 0), DateRange::relative(0, Unit::week, 0));
    EXPECT_NE(DateRange::relative(-1, Unit::day, 0), DateRange::relative(0, Unit::day, 0));
    EXPECT_NE(DateRange::pastNDays(7, 0), DateRange::pastNDays(6, 0));
    // The same days are still another kind of range: today is not the past one day.
    EXPECT_NE(DateRange::pastNDays(1, 0), DateRange::relative(0, Unit::day, 0));
    setNow(GetParam().monday, 10);
    EXPECT_NE(DateRange::custom(GetParam().monday, GetParam().monday, 0),
              DateRange::relative(0, Unit::day, 0));
    EXPECT_EQ(DateRange::custom(QDate(2026, 1, 5), QDate(2026, 1, 2), 0),
              DateRange::custom(QDate(2026, 1, 2), QDate(2026, 1, 5), 0));
}

TEST_P(DateRangeTest, DescriptionsNameTheShortcutsAndTheDaysOtherwise)
{
    setNow(GetParam().monday, 10);
    EXPECT_EQ(DateRange::relative(0, Unit::day, 0).localizedDescription(), "Today");
    EXPECT_EQ(DateRange::relative(-1, Unit::day, 0).localizedDescription(), "Yesterday");
    EXPECT_EQ(DateRange::relative(-1, Unit::week, 0).localizedDescription(), "Last Week");
    EXPECT_EQ(DateRange::relative(0, Unit::month, 0).localizedDescription(), "This Month");
    EXPECT_EQ(DateRange::relative(-3, Unit::year, 0).localizedDescription(), "2023");
    EXPECT_EQ(DateRange::pastNDays(7, 0).localizedDescription(), "Past 7 Days");
    EXPECT_EQ(DateRange::pastNDays(1, 0).localizedDescription(), "Past Day");
    const QLocale locale(QString(GetParam().locale));
    const QString format = QStringLiteral("ddd dd MMM yyyy");
    EXPECT_EQ(DateRange::relative(0, Unit::day, 0).formatted(format),
              locale.toString(GetParam().monday, format));
    EXPECT_EQ(DateRange::custom(QDate(2026, 2, 3), QDate(2026, 2, 5), 0).formatted(format),
              locale.toString(QDate(2026, 2, 3), format) + " – " +
                  locale.toString(QDate(2026, 2, 5), format));
}

INSTANTIATE_TEST_SUITE_P(Zones, DateRangeTest, testing::ValuesIn(kZones),
                         [](const testing::TestParamInfo<Zone>& info) {
                             return QString(info.param.name).replace('/', '_').toStdString();
                         });

TEST(DateRangeData, EveryKindSurvivesARoundTrip)
{
    for (const DateRange& range :
         {DateRange::relative(0, Unit::day, 4), DateRange::relative(-12, Unit::week, 0),
          DateRange::relative(3, Unit::month, 23), DateRange::relative(-1, Unit::year, 1),
          DateRange::pastNDays(7, 4), DateRange::custom(QDate(2026, 2, 3), QDate(2026, 2, 3), 6),
          DateRange::custom(QDate(1970, 1, 1), QDate(2200, 12, 31), 0)}) {
        const std::optional<DateRange> back = DateRange::from(range.toData());
        ASSERT_TRUE(back) << range.toData().toStdString();
        EXPECT_EQ(*back, range);
    }
}

TEST(DateRangeData, AnythingElseIsRefused)
{
    const char* refused[] = {
        "",
        "not json",
        "[]",
        R"({"version":2,"kind":"relative","unit":"day","offset":0,"hourShift":0})",
        R"({"kind":"relative","unit":"day","offset":0,"hourShift":0})",
        R"({"version":1,"kind":"fortnight","unit":"day","offset":0,"hourShift":0})",
        R"({"version":1,"kind":"relative","unit":"decade","offset":0,"hourShift":0})",
        R"({"version":1,"kind":"relative","unit":"day","offset":0.5,"hourShift":0})",
        R"({"version":1,"kind":"relative","unit":"day","offset":"0","hourShift":0})",
        R"({"version":1,"kind":"relative","unit":"day","offset":100001,"hourShift":0})",
        R"({"version":1,"kind":"relative","unit":"day","offset":0,"hourShift":24})",
        R"({"version":1,"kind":"relative","unit":"day","offset":0,"hourShift":-1})",
        R"({"version":1,"kind":"relative","unit":"day","offset":0})",
        R"({"version":1,"kind":"relative","unit":"day","offset":0,"hourShift":0,"extra":1})",
        R"({"version":1,"kind":"pastNDays","days":0,"hourShift":0})",
        R"({"version":1,"kind":"pastNDays","days":1e9,"hourShift":0})",
        R"({"version":1,"kind":"custom","start":"2026-02-05","end":"2026-02-03","hourShift":0})",
        R"({"version":1,"kind":"custom","start":"1969-12-31","end":"2026-02-03","hourShift":0})",
        R"({"version":1,"kind":"custom","start":"2026-02-03","end":"9999-01-01","hourShift":0})",
        R"({"version":1,"kind":"custom","start":"2026-02-30","end":"2026-03-01","hourShift":0})",
        R"({"version":1,"kind":"custom","start":"2026-2-3","end":"2026-03-01","hourShift":0})",
        R"({"version":1,"kind":"custom","start":"2026-02-03","hourShift":0})",
    };
    for (const char* data : refused)
        EXPECT_FALSE(DateRange::from(QByteArray(data))) << data;
    // A size cap: a valid range padded past it is not read at all.
    QByteArray padded = DateRange::pastNDays(7, 0).toData();
    padded.insert(1, QByteArray(2000, ' '));
    EXPECT_FALSE(DateRange::from(padded));
}

} // namespace

namespace {

// The calendar a program starts with is the one the session's TZ names.
ZELMOR_TEST_CHILD_MODE("date-range-calendar-zone", [](const QStringList& arguments) {
    const DateRangeCalendar& calendar = DateRangeCalendar::current();
    if (calendar.timeZone().id() != arguments.value(0).toUtf8()) return 1;
    // Tokyo has no clock changes: every day is 24 hours long there.
    const QDateTime start = calendar.dateAtHour(QDate(2026, 3, 8), 0);
    return start.secsTo(calendar.dateAtHour(QDate(2026, 3, 9), 0)) == 86400 &&
                   start.offsetFromUtc() == 9 * 3600
               ? 0
               : 2;
});

TEST(DateRangeCalendarTest, TheSystemCalendarFollowsTheProcessTimeZone)
{
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    const int result = zelmor::test::runChild(QStringLiteral("date-range-calendar-zone"), {"Asia/Tokyo"});
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    EXPECT_EQ(result, 0);
}

} // namespace
