#include "components/ui/IndividualActivityGrouping.h"

#include "components/ui/ActivityTextParts.h"
#include "components/ui/HierarchyBuilder.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString IndividualActivityGrouping::title() const
{
    return QCoreApplication::translate("IndividualActivityGrouping", "Individual",
                                       "Title of a way of grouping activities in a list.");
}

platform::ui::SortDescriptor IndividualActivityGrouping::sortDescriptor() const
{
    return dateRangeStartDatePrototype();
}

void IndividualActivityGrouping::build(const HierarchyInput& input, HierarchyBuilder& builder) const
{
    using Specifier = DetailedGroupSpecifierWithHash;
    HierarchyBuilder::Path path;
    for (const auto* app : input.appActivities) {
        const Specifier row = Specifier::appActivity(app->id(), titleOf(app->activity));
        path = {&row};
        builder.add(path, input.wrap(app), app->activity.startDate, app->activity.endDate);
    }
    for (const auto* entry : input.taskActivities) {
        const Specifier row = Specifier::taskActivity(*entry);
        path = {&row};
        builder.add(path, input.wrap(entry), entry->startDate, input.endOf(*entry));
    }
}

} // namespace ZelmorUI
