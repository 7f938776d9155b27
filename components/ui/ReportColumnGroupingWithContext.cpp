#include "components/ui/ReportColumnGroupingWithContext.h"

namespace ZelmorUI {

ReportColumnGroupingWithContext::ReportColumnGroupingWithContext(
    std::shared_ptr<const ReportColumnGrouping> grouping, std::shared_ptr<const ReportContext> context,
    std::vector<ReportColumnSortDescriptor> sortDescriptors)
    : m_grouping(grouping ? std::move(grouping) : std::make_shared<const ReportColumnGrouping>()),
      m_context(context ? std::move(context) : std::make_shared<const ReportContext>()),
      m_sortDescriptors(std::move(sortDescriptors))
{
}

QString ReportColumnGroupingWithContext::text(ReportColumnType type, const ReportRowDescriptorWithHash& row,
                                              double duration) const
{
    if (!m_grouping->settings().columns.contains(type)) return QString();
    const ReportColumn* column = ReportColumnGrouping::allColumnsByType().value(type);
    return column ? column->text(row, duration, *m_context) : QString();
}

} // namespace ZelmorUI
