#include "components/ui/SplitGrouping.h"

#include "components/ui/HierarchyBuilder.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString SplitGrouping::title() const
{
    return QCoreApplication::translate("SplitGrouping", "Split",
                                       "Title of a way of grouping activities in a list.");
}

platform::ui::SortDescriptor SplitGrouping::sortDescriptor() const
{
    return durationPrototype();
}

void SplitGrouping::build(const HierarchyInput& input, HierarchyBuilder& builder) const
{
    using Specifier = DetailedGroupSpecifierWithHash;
    HierarchyBuilder::Path path;
    for (const auto* app : input.appActivities) {
        const Specifier application =
            Specifier::application(app->activity.bundleIdentifier, app->applicationTitle());
        builder.startWithProject(path, app->activity.projectID, false);
        path.push_back(&application);
        builder.add(path, input.wrap(app), app->activity.startDate, app->activity.endDate);
    }
}

} // namespace ZelmorUI
