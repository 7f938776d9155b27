#pragma once

#include "components/ui/ReportColumnGrouping.h"
#include "components/ui/ReportColumnSortDescriptor.h"
#include "components/ui/ReportContext.h"

#include <memory>
#include <vector>

namespace ZelmorUI {

// What a list of column-report rows was computed with: the columns, the projects
// it names and the order its rows are in. Cells and exports read rows through it.
class ReportColumnGroupingWithContext {
public:
    ReportColumnGroupingWithContext(std::shared_ptr<const ReportColumnGrouping> grouping,
                                    std::shared_ptr<const ReportContext> context,
                                    std::vector<ReportColumnSortDescriptor> sortDescriptors = {});

    const ReportColumnGrouping& grouping() const { return *m_grouping; }
    const ReportContext& context() const { return *m_context; }
    const std::vector<ReportColumnSortDescriptor>& sortDescriptors() const { return m_sortDescriptors; }

    // The text of one cell; empty for a column the grouping does not show.
    QString text(ReportColumnType type, const ReportRowDescriptorWithHash& row, double duration) const;

private:
    std::shared_ptr<const ReportColumnGrouping> m_grouping;
    std::shared_ptr<const ReportContext> m_context;
    std::vector<ReportColumnSortDescriptor> m_sortDescriptors;
};

} // namespace ZelmorUI
