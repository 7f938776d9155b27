#include "components/ui/ReportColumnCell.h"

#include "components/ui/ActivityInfoCell.h"
#include "components/ui/Appearance.h"
#include "components/ui/DateRangeCell.h"
#include "components/ui/DurationCell.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportRow.h"

namespace ZelmorUI {

QStyledItemDelegate* ReportColumnCell::makeCell(ReportColumnType type, QObject* parent)
{
    switch (type) {
    case ReportColumnType::duration:
        return new DurationCell(parent);
    case ReportColumnType::timespan:
        return new DateRangeCell(parent);
    case ReportColumnType::project:
    case ReportColumnType::title:
    case ReportColumnType::notes:
        break;
    }
    return new ActivityInfoCell(parent);
}

QVariant ReportColumnCell::value(ReportColumnType type, const ReportRow& row,
                                 const ReportColumnGroupingWithContext& context, int role,
                                 Qt::TextElideMode elideMode)
{
    const ReportRowDescriptorWithHash& descriptor = row.nodeType();
    if (role == Qt::DisplayRole) return context.text(type, descriptor, row.duration());
    if (role == Qt::ToolTipRole)
        return ActivityInfoCell::toolTip(context.text(type, descriptor, row.duration()));
    switch (type) {
    case ReportColumnType::duration:
        return role == DurationCell::durationRole ? QVariant(row.duration()) : QVariant();
    case ReportColumnType::timespan:
        if (role != DateRangeCell::dateRangeRole || !descriptor.isGroupedBy(type)) return {};
        return QVariant::fromValue(
            ZelmorDatabase::DateRangeHolder{descriptor.timespan().start, descriptor.timespan().end});
    case ReportColumnType::project:
    case ReportColumnType::title:
    case ReportColumnType::notes: {
        if (role != ActivityInfoCell::contentRole) return {};
        ActivityInfoCell::Content content;
        content.elideMode = elideMode;
        content.title = context.text(type, descriptor, row.duration());
        if (type == ReportColumnType::project) {
            const ActivityListDetail detail = row.firstDetailObject();
            const QColor color(detail.value);
            content.firstDetail = color.isValid() ? color : Appearance::colors().unassignedProject;
        }
        return QVariant::fromValue(content);
    }
    }
    return {};
}

} // namespace ZelmorUI
