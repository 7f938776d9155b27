#include "components/ui/ChronologicalGrouping.h"

#include "components/ui/HierarchyBuilder.h"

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
    (void)input;
    (void)builder;
}

} // namespace ZelmorUI
