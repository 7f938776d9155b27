#pragma once

#include "components/database/DateRangeHolder.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/ui/DateRange.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The main window's date range: the one it starts with, the span every page
// reads, and the busy indicator of the work computed for it.
namespace MainWindowDateRange {

using platform::ui::DateRange;

// Set by the recap and Screen Time links (even before a window exists); the
// window reads it once, when it is set up. Never reset. Main thread only.
bool& dateRangeRequestedByURL();

// The user default that keeps the picked range (DateRange::toData()).
inline QString storedDateRangeKey()
{
    return QStringLiteral("MainWindowControllerDateRange");
}
// Posted on the default centre when the whole state is to be re-read.
inline QString fullStateReloadNotification()
{
    return QStringLiteral("FullStateReloadNotification");
}

// The range a window starts with: the previous recap period when a link asked
// for it and the recap has a period, else the stored range when it decodes,
// else today.
DateRange firstDateRange(bool requestedByURL, std::optional<DateRange::Unit> recapCalendarComponent,
                         DateRange::Unit recapUnit, const std::optional<QByteArray>& stored, int hourShift);

// The span the pages read: from the hour shift on the first day to the end of
// the last day with the shift, both in the current calendar (which handles
// skipped and repeated hours); the range's own dates where that gives none.
ZelmorDatabase::DateRangeHolder effectiveDateRange(const DateRange& range, int hourShift);

// effectiveDateRange for the latest picked range and hour shift, recomputed when
// the window becomes key (a relative range such as today moves on after
// midnight) and on a full reload; repeats dropped.
platform::rx::Observable<ZelmorDatabase::DateRangeHolder>
effectiveDateRanges(const platform::rx::Observable<DateRange>& pickerDateRange,
                    const platform::rx::Observable<platform::rx::Unit>& windowDidBecomeKey,
                    const platform::rx::Observable<int>& hourShift,
                    const platform::rx::Observable<platform::rx::Unit>& fullStateReload);

// Whether the busy indicator runs: true once the queue has been busy for 0.2 s,
// false once it has been idle for 0.1 s; flickers shorter than that never show.
platform::rx::Observable<bool> busyIndicator(const platform::rx::Observable<bool>& queueIsBusy,
                                             const platform::rx::SchedulerPtr& scheduler);

} // namespace MainWindowDateRange
