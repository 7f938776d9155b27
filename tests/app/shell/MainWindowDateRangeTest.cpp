#include "app/shell/MainWindowDateRange.h"

#include "components/database/ReferenceDate.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/TimeRecapNotifier.h"
#include "platform/foundation/TestClock.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/ui/DateRangeCalendar.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <memory>

using namespace MainWindowDateRange;
using platform::ScopedCurrentClock;
using platform::TestClock;
using platform::ui::DateRangeCalendar;
using platform::ui::ScopedDateRangeCalendar;
using Unit = DateRange::Unit;
using ZelmorDatabase::DateRangeHolder;

namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), berlin);
}

double seconds(const QDateTime& moment)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(moment);
}

class MainWindowDateRangeTest : public ::testing::Test {
protected:
    ScopedDateRangeCalendar calendar{DateRangeCalendar(berlin, QLocale(QStringLiteral("de_DE")))};
    TestClock clock{at(2026, 6, 10, 15, 30)};
    ScopedCurrentClock currentClock{&clock};
};

} // namespace

TEST_F(MainWindowDateRangeTest, TheFirstRangeIsTheRecapPeriodTheStoredRangeOrToday)
{
    const QByteArray lastMonth = DateRange::relative(-1, Unit::month, 0).toData();
    const DateRange today = DateRange::relative(0, Unit::day, 2);
    // The previous recap period only when a link asked for it and the recap has one.
    EXPECT_EQ(firstDateRange(true, Unit::week, Unit::week, lastMonth, 2),
              DateRange::relative(-1, Unit::week, 2));
    EXPECT_EQ(firstDateRange(true, std::nullopt, Unit::day, lastMonth, 2), *DateRange::from(lastMonth));
    EXPECT_EQ(firstDateRange(false, Unit::week, Unit::week, lastMonth, 2), *DateRange::from(lastMonth));
    // Nothing stored, or what the picker's value refuses: today.
    EXPECT_EQ(firstDateRange(false, std::nullopt, Unit::day, std::nullopt, 2), today);
    for (const QByteArray& refused : {QByteArray(), QByteArray("garbage"),
                                      lastMonth.left(lastMonth.size() - 1), QByteArray(1 << 20, 'x')})
        EXPECT_EQ(firstDateRange(false, std::nullopt, Unit::day, refused, 2), today);
}

TEST_F(MainWindowDateRangeTest, TheRecapLinkReadsTheNotifiersFrequency)
{
    auto& notifier = ZelmorUI::TimeRecapNotifier::sharedInstance();
    EXPECT_EQ(notifier.notificationFrequencyCalendarComponent(), std::nullopt);
    EXPECT_EQ(notifier.notificationFrequencyUnit(), Unit::day);
    notifier.setNotificationFrequency(Unit::week);
    EXPECT_EQ(notifier.notificationFrequencyCalendarComponent(), Unit::week);
    EXPECT_EQ(firstDateRange(true, notifier.notificationFrequencyCalendarComponent(),
                             notifier.notificationFrequencyUnit(), std::nullopt, 0)
                  .firstDay(),
              QDate(2026, 6, 1)); // the Monday of the week before
    ZelmorLegacy::MainAppPreferences::sharedInstance().setString(QStringLiteral("hourly"),
                                                                 ZelmorUI::TimeRecapNotifier::frequencyKey());
    EXPECT_EQ(notifier.notificationFrequencyCalendarComponent(), std::nullopt);
    notifier.setNotificationFrequency(std::nullopt);
    EXPECT_EQ(notifier.notificationFrequencyCalendarComponent(), std::nullopt);
    EXPECT_EQ(ZelmorUI::TimeRecapNotifier::showRecapURL(), QStringLiteral("zelmor2://showRecap"));
}

TEST_F(MainWindowDateRangeTest, TheEffectiveRangeRunsFromTheHourShiftToTheShiftedDaysEnd)
{
    struct Case {
        const char* what;
        DateRange range;
        int hourShift;
        QDateTime start, end;
    };
    const Case cases[] = {
        {"today, shift 4", DateRange::relative(0, Unit::day, 4), 4, at(2026, 6, 10, 4), at(2026, 6, 11, 4)},
        {"today, no shift", DateRange::relative(0, Unit::day, 0), 0, at(2026, 6, 10, 0), at(2026, 6, 11, 0)},
        {"a value made before the shift changed", DateRange::relative(0, Unit::day, 0), 4, at(2026, 6, 10, 4),
         at(2026, 6, 11, 4)},
        // 23 and 25 hours, never a fixed 24.
        {"the spring change", DateRange::custom(QDate(2026, 3, 29), QDate(2026, 3, 29), 0), 0,
         at(2026, 3, 29, 0), at(2026, 3, 30, 0)},
        {"the autumn change", DateRange::custom(QDate(2026, 10, 25), QDate(2026, 10, 25), 0), 0,
         at(2026, 10, 25, 0), at(2026, 10, 26, 0)},
        // The shift falls into the skipped hour: the first moment after it.
        {"a shift into the skipped hour", DateRange::custom(QDate(2026, 3, 29), QDate(2026, 3, 29), 2), 2,
         at(2026, 3, 29, 3), at(2026, 3, 30, 2)},
    };
    for (const Case& c : cases) {
        const DateRangeHolder holder = effectiveDateRange(c.range, c.hourShift);
        EXPECT_EQ(holder.startDate, seconds(c.start)) << c.what;
        EXPECT_EQ(holder.endDate, seconds(c.end)) << c.what;
    }
    EXPECT_EQ(effectiveDateRange(DateRange::custom(QDate(2026, 3, 29), QDate(2026, 3, 29), 0), 0).duration(),
              23 * 3600);
    EXPECT_EQ(
        effectiveDateRange(DateRange::custom(QDate(2026, 10, 25), QDate(2026, 10, 25), 0), 0).duration(),
        25 * 3600);
}

TEST_F(MainWindowDateRangeTest, TheRangeFollowsThePickerTheShiftAndTheNextDayOnActivation)
{
    using platform::rx::Unit;
    platform::rx::BehaviorRelay<DateRange> picker(DateRange::relative(0, DateRange::Unit::day, 0));
    platform::rx::PublishSubject<Unit> becameKey;
    platform::rx::BehaviorRelay<int> hourShift(0);
    platform::rx::BehaviorRelay<Unit> reload(Unit{});
    std::vector<DateRangeHolder> ranges;
    const auto subscription = effectiveDateRanges(picker.asObservable(), becameKey.asObservable(),
                                                  hourShift.asObservable(), reload.asObservable())
                                  .subscribe([&](const DateRangeHolder& range) { ranges.push_back(range); });
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges.back().startDate, seconds(at(2026, 6, 10, 0)));

    // A new shift recomputes without a picker event.
    hourShift.accept(4);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges.back().startDate, seconds(at(2026, 6, 10, 4)));

    // Activation on the same day, or a reload: no new value.
    becameKey.onNext(Unit{});
    reload.accept(Unit{});
    EXPECT_EQ(ranges.size(), 2u);

    // After midnight (but past the shift) activation gives the new day.
    clock.setNow(at(2026, 6, 11, 9));
    becameKey.onNext(Unit{});
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges.back().startDate, seconds(at(2026, 6, 11, 4)));
    EXPECT_EQ(ranges.back().endDate, seconds(at(2026, 6, 12, 4)));

    picker.accept(DateRange::relative(-1, DateRange::Unit::day, 4));
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges.back().startDate, seconds(at(2026, 6, 10, 4)));
    subscription.dispose();
}

TEST(MainWindowBusyIndicator, ShowsAfterAFifthOfASecondAndStopsAfterATenth)
{
    using namespace std::chrono_literals;
    auto scheduler = std::make_shared<platform::rx::VirtualTimeScheduler>();
    platform::rx::PublishSubject<bool> busy;
    std::vector<std::pair<long, bool>> shown;
    const auto subscription = busyIndicator(busy.asObservable(), scheduler).subscribe([&](const bool& value) {
        shown.emplace_back(long(scheduler->now().count()), value);
    });
    // Busy for 150 ms: never shown.
    busy.onNext(true);
    scheduler->advanceBy(150ms);
    busy.onNext(false);
    scheduler->advanceBy(150ms); // t = 300: the false went out at 250
    // Busy from 300, a pause of 50 ms at 600, busy again: it never stops.
    busy.onNext(true);
    busy.onNext(true); // repeats change nothing
    scheduler->advanceBy(300ms);
    busy.onNext(false);
    scheduler->advanceBy(50ms);
    busy.onNext(true);
    scheduler->advanceBy(1000ms);
    busy.onNext(false);
    scheduler->advanceBy(100ms);
    const std::vector<std::pair<long, bool>> expected{{250, false}, {500, true}, {850, true}, {1750, false}};
    EXPECT_EQ(shown, expected);
    subscription.dispose();
}
