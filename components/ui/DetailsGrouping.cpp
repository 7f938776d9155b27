#include "components/ui/DetailsGrouping.h"

#include "components/ui/ActivityTextParts.h"
#include "components/ui/HierarchyBuilder.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString DetailsGrouping::title() const
{
    return QCoreApplication::translate("DetailsGrouping", "Details",
                                       "Title of a way of grouping activities in a list.");
}

platform::ui::SortDescriptor DetailsGrouping::sortDescriptor() const
{
    return durationPrototype();
}

void DetailsGrouping::build(const HierarchyInput& input, HierarchyBuilder& builder) const
{
    using Specifier = DetailedGroupSpecifierWithHash;
    HierarchyBuilder::Path path;
    for (const auto* app : input.appActivities) {
        const ZelmorDatabase::AppActivity& activity = app->activity;
        const Specifier application =
            Specifier::application(activity.bundleIdentifier, app->applicationTitle());
        const std::optional<QString> where = locationOf(activity);
        const std::optional<Specifier> location =
            where ? std::optional(Specifier::location(*where)) : std::nullopt;
        const Specifier title = Specifier::title(titleOf(activity));
        path = {&application};
        if (location) path.push_back(&*location);
        path.push_back(&title);
        builder.add(path, input.wrap(app), activity.startDate, activity.endDate);
    }
    const Specifier section = Specifier::taskActivities();
    for (const auto* entry : input.taskActivities) {
        const Specifier title = Specifier::taskActivityTitle(entry->title);
        path = {&section, &title};
        builder.add(path, input.wrap(entry), entry->startDate, input.endOf(*entry));
    }
}

} // namespace ZelmorUI
