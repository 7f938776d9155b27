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
    (void)input;
    (void)builder;
}

} // namespace ZelmorUI
