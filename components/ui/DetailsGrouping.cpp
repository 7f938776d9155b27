#include "components/ui/DetailsGrouping.h"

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
    (void)input;
    (void)builder;
}

} // namespace ZelmorUI
