#include "components/ui/ChronologicalGrouping.h"

#include "components/database/ReferenceDate.h"
#include "components/ui/ActivityTextParts.h"
#include "components/ui/HierarchyBuilder.h"
#include "components/ui/UtcOffsetCache.h"

#include <cmath>

#include <QCoreApplication>

namespace ZelmorUI {

QString ChronologicalGrouping::title() const
{
    return QCoreApplication::translate("ChronologicalGrouping", "Chronological",
                                       "Title of a way of grouping activities in a list.");
}

platform::ui::SortDescriptor ChronologicalGrouping::sortDescriptor() const
{
    return dateRangeStartDatePrototype();
}

void ChronologicalGrouping::build(const HierarchyInput& input, HierarchyBuilder& builder) const
{
    using Specifier = DetailedGroupSpecifierWithHash;
    UtcOffsetCache offsets(input.timeZone);
    constexpr double kHour = 3600;
    const auto startOfHour = [&](double t) {
        const double wall = offsets.wallClock(t);
        return t - (wall - std::floor(wall / kHour) * kHour);
    };
    const auto startOfDay = [&](double t) {
        const QDate date = ZelmorDatabase::dateTimeFromReferenceSeconds(t).toTimeZone(input.timeZone).date();
        return ZelmorDatabase::referenceSecondsFromDateTime(date.startOfDay(input.timeZone));
    };
    HierarchyBuilder::Path path;
    // Each hour of a span counts in its own row.
    const auto forEachHour = [&](double start, double end, auto&& piece) {
        double cursor = std::max(start, input.dateRange.startDate);
        const double last = std::min(end, input.dateRange.endDate);
        while (cursor < last) {
            const double hour = startOfHour(cursor);
            const double next = std::min(last, std::max(hour + kHour, cursor + 1));
            piece(hour, cursor, next);
            cursor = next;
        }
    };
    for (const auto* entry : input.taskActivities) {
        const Specifier row = Specifier::taskActivity(*entry);
        forEachHour(entry->startDate, input.endOf(*entry), [&](double hour, double from, double to) {
            const Specifier day = Specifier::day(startOfDay(hour));
            const Specifier hourRow = Specifier::hour(hour);
            path = {&day, &hourRow, &row};
            builder.add(path, input.wrap(entry), from, to);
        });
    }
    for (const auto* app : input.appActivities) {
        const Specifier application =
            Specifier::application(app->activity.bundleIdentifier, app->applicationTitle());
        const Specifier title = Specifier::title(titleOf(app->activity));
        forEachHour(app->activity.startDate, app->activity.endDate, [&](double hour, double from, double to) {
            const Specifier day = Specifier::day(startOfDay(hour));
            const Specifier hourRow = Specifier::hour(hour);
            path = {&day, &hourRow, &application, &title};
            builder.add(path, input.wrap(app), from, to);
        });
    }
}

} // namespace ZelmorUI
