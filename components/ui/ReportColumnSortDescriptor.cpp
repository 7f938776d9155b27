#include "components/ui/ReportColumnSortDescriptor.h"

namespace ZelmorUI {

std::vector<ReportColumnSortDescriptor>
ReportColumnSortDescriptor::instantiate(const std::vector<ReportColumnSortDescriptorPrototype>& prototypes,
                                        const QHash<ReportColumnType, const ReportColumn*>& columnsByType)
{
    std::vector<ReportColumnSortDescriptor> descriptors;
    for (const auto& prototype : prototypes)
        if (const ReportColumn* column = columnsByType.value(prototype.columnType))
            descriptors.push_back({column, prototype.descending});
    return descriptors;
}

} // namespace ZelmorUI
