#include "app/shell/MainWindowDateRange.h"

#include "components/database/ReferenceDate.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Delay.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/ui/DateRangeCalendar.h"

#include <chrono>

namespace MainWindowDateRange {

bool& dateRangeRequestedByURL()
{
    static bool requested = false;
    return requested;
}

DateRange firstDateRange(bool requestedByURL, std::optional<DateRange::Unit> recapCalendarComponent,
                         DateRange::Unit recapUnit, const std::optional<QByteArray>& stored, int hourShift)
{
    if (requestedByURL && recapCalendarComponent) return DateRange::relative(-1, recapUnit, hourShift);
    if (stored)
        if (const std::optional<DateRange> decoded = DateRange::from(*stored)) return *decoded;
    return DateRange::relative(0, DateRange::Unit::day, hourShift);
}

ZelmorDatabase::DateRangeHolder effectiveDateRange(const DateRange& range, int hourShift)
{
    const platform::ui::DateRangeCalendar& calendar = platform::ui::DateRangeCalendar::current();
    const QDateTime rangeStart = range.startDate();
    const QDateTime rangeEnd = range.endDate();
    QDateTime start = calendar.dateAtHour(rangeStart.date(), hourShift);
    if (!start.isValid()) start = rangeStart;
    QDateTime end = calendar.dayEnd(rangeEnd, hourShift);
    if (!end.isValid()) end = rangeEnd;
    return {ZelmorDatabase::referenceSecondsFromDateTime(start),
            ZelmorDatabase::referenceSecondsFromDateTime(end)};
}

platform::rx::Observable<ZelmorDatabase::DateRangeHolder>
effectiveDateRanges(const platform::rx::Observable<DateRange>& pickerDateRange,
                    const platform::rx::Observable<platform::rx::Unit>& windowDidBecomeKey,
                    const platform::rx::Observable<int>& hourShift,
                    const platform::rx::Observable<platform::rx::Unit>& fullStateReload)
{
    using platform::rx::Unit;
    return platform::rx::combineLatest(pickerDateRange, windowDidBecomeKey.startWith(Unit{}), hourShift,
                                       fullStateReload,
                                       [](const DateRange& range, const Unit&, const int& shift,
                                          const Unit&) { return effectiveDateRange(range, shift); })
        .distinctUntilChanged()
        .withoutDependencies();
}

platform::rx::Observable<bool> busyIndicator(const platform::rx::Observable<bool>& queueIsBusy,
                                             const platform::rx::SchedulerPtr& scheduler)
{
    using namespace std::chrono_literals;
    return queueIsBusy.distinctUntilChanged().flatMapLatest([scheduler](const bool& busy) {
        return platform::rx::just(busy).delay(busy ? 200ms : 100ms, scheduler);
    });
}

} // namespace MainWindowDateRange
