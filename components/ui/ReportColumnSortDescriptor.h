#pragma once

#include "components/ui/ReportColumn.h"
#include "components/ui/ReportColumnSortDescriptorPrototype.h"

#include <QHash>

#include <vector>

namespace ZelmorUI {

// A sort entry bound to its column, ready to order rows.
struct ReportColumnSortDescriptor {
    const ReportColumn* column = nullptr;
    bool descending = false;

    ReportColumnSortDescriptorPrototype prototype() const { return {column->type(), descending}; }
    bool operator==(const ReportColumnSortDescriptor&) const = default;

    // The prototypes whose column is in `columnsByType`, in order.
    static std::vector<ReportColumnSortDescriptor>
    instantiate(const std::vector<ReportColumnSortDescriptorPrototype>& prototypes,
                const QHash<ReportColumnType, const ReportColumn*>& columnsByType);
};

} // namespace ZelmorUI
