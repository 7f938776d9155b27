#include "components/ui/IndividualActivityGrouping.h"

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
    (void)input;
    (void)builder;
}

} // namespace ZelmorUI
