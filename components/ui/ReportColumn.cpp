#include "components/ui/ReportColumn.h"

namespace ZelmorUI {

platform::ui::TableColumn ReportColumn::makeTableColumn() const
{
    platform::ui::TableColumn column;
    column.identifier = columnIdentifier();
    column.title = title();
    column.minWidth = minWidth();
    column.maxWidth = maxWidth();
    column.width = minWidth();
    column.sortDescriptorPrototype = sortDescriptorPrototype().asSortDescriptor();
    return column;
}

} // namespace ZelmorUI
