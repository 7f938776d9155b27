#include "components/ui/OverviewActivityGroupingByProject.h"

#include "components/ui/HierarchyBuilder.h"

#include <QCoreApplication>

namespace ZelmorUI {

const std::shared_ptr<const OverviewActivityGroupingByProject>&
OverviewActivityGroupingByProject::sharedInstance()
{
    static const auto instance = std::make_shared<const OverviewActivityGroupingByProject>();
    return instance;
}

QString OverviewActivityGroupingByProject::title() const
{
    return QCoreApplication::translate("OverviewActivityGroupingByProject", "By Project",
                                       "Title of a way of grouping activities in a list.");
}

platform::ui::SortDescriptor OverviewActivityGroupingByProject::sortDescriptor() const
{
    return durationPrototype();
}

void OverviewActivityGroupingByProject::build(const HierarchyInput& input, HierarchyBuilder& builder) const
{
    HierarchyBuilder::Path path;
    for (const auto* entry : input.taskActivities) {
        builder.startWithProject(path, entry->projectID, true);
        builder.add(path, input.wrap(entry), entry->startDate, input.endOf(*entry));
    }
    // What was recorded during a time entry counts for the entry already.
    const TaskActivityCover cover(input.taskActivities, input);
    for (const auto* app : input.appActivities) {
        cover.split(app->activity.startDate, app->activity.endDate,
                    [&](double from, double to, const ZelmorDatabase::TaskActivity* entry) {
                        if (entry) return;
                        builder.startWithProject(path, app->activity.projectID, true);
                        builder.add(path, input.wrap(app), from, to);
                    });
    }
}

} // namespace ZelmorUI
