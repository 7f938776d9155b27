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
    (void)input;
    (void)builder;
}

} // namespace ZelmorUI
