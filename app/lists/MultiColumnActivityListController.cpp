#include "app/lists/MultiColumnActivityListController.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ReportColumn.h"
#include "components/ui/ReportColumnCell.h"
#include "components/ui/ReportColumnGrouping.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportRow.h"

#include <QHeaderView>

#include <cmath>

using platform::ui::OutlineItem;

const QSet<QString>& MultiColumnActivityListController::priorityColumnIdentifiers()
{
    static const QSet<QString> identifiers{ZelmorUI::columnIdentifier(ZelmorUI::ReportColumnType::duration)};
    return identifiers;
}

void MultiColumnActivityListController::viewDidLoad()
{
    FlatActivityListController::viewDidLoad();
    NoGridInEmptyRowsOutlineView* outline = outlineView();
    if (!outline) return;
    outline->setIndentation(0);
    outline->setRootIsDecorated(false);
    outline->setAutosaveExpandedItems(false);
    outline->setTypeToSelect(false);
    outline->setHeaderVisible(true);
    outline->header()->setSectionResizeMode(QHeaderView::Interactive);
    outline->header()->setStretchLastSection(true);

    // The report's columns replace the three standard ones; the cells of those go
    // with them.
    const QList<platform::ui::TableColumn> standard = outline->tableColumns();
    for (int index = 0; index < standard.size(); ++index)
        outline->setItemDelegateForColumn(index, nullptr);
    for (const platform::ui::TableColumn& column : standard)
        outline->removeTableColumn(column.identifier);
    for (const ZelmorUI::ReportColumn* column : ZelmorUI::ReportColumnGrouping::allColumns()) {
        outline->addTableColumn(column->makeTableColumn());
        outline->setItemDelegateForColumn(outline->columnWithIdentifier(column->columnIdentifier()),
                                          ZelmorUI::ReportColumnCell::makeCell(column->type(), outline));
    }
    outline->setTreePosition(0);
    // The host sets the report's order.
    outline->setSortDescriptors({});
    outline->setColumnDividerDoubleClickHandler([this](int column) {
        if (NoGridInEmptyRowsOutlineView* view = outlineView())
            if (column >= 0 && column < static_cast<int>(view->tableColumns().size()))
                view->setColumnWidth(view->tableColumns().at(column).identifier,
                                     fittingWidthOfColumn(column));
    });
}

QVariant MultiColumnActivityListController::cellValue(const QString& column, OutlineItem item, int role)
{
    if (!context) return {};
    const auto* row = dynamic_cast<const ZelmorUI::ReportRow*>(ActivityTreeModel::displayable(item));
    if (!row) return {};
    const std::optional<ZelmorUI::ReportColumnType> type =
        ZelmorUI::reportColumnTypeFromColumnIdentifier(column);
    if (!type || !ZelmorUI::ReportColumnGrouping::allColumnsByType().contains(*type)) return {};
    return ZelmorUI::ReportColumnCell::value(*type, *row, *context, role, activityInfoLineBreakMode);
}

int MultiColumnActivityListController::fittingWidthOfColumn(int column)
{
    NoGridInEmptyRowsOutlineView* outline = outlineView();
    if (!outline || column < 0 || column >= static_cast<int>(outline->tableColumns().size())) return 0;
    const platform::ui::TableColumn& definition = outline->tableColumns().at(column);
    int width = definition.minWidth;
    const auto [first, visible] = outline->visibleRows();
    if (first >= 0) {
        const int from = qMax(0, first - fittingRowMargin);
        const int to = qMin(outline->numberOfRows(), first + visible + fittingRowMargin);
        for (int row = from; row < to; ++row) {
            const int fitting = outline->cellFittingWidth(row, column);
            if (fitting <= width) continue;
            width = fitting;
            if (width >= definition.maxWidth) break;
        }
    }
    return qMin(width, definition.maxWidth);
}

std::vector<int> MultiColumnActivityListController::distributeWidths(double available,
                                                                     const std::vector<SharedColumn>& columns)
{
    double remainingAvailable = available;
    double remainingDesired = 0;
    for (const SharedColumn& column : columns)
        remainingDesired += column.desired;
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (const SharedColumn& column : columns) {
        const double factor = remainingDesired >= 1.0 ? remainingAvailable / remainingDesired : 1.0;
        const double scaled = std::min(column.desired * factor, double(column.maxWidth));
        const int width = std::max(int(std::lround(scaled)), column.minWidth);
        widths.push_back(width);
        remainingAvailable -= width;
        remainingDesired -= width;
    }
    return widths;
}

void MultiColumnActivityListController::autoResizeColumns()
{
    NoGridInEmptyRowsOutlineView* outline = outlineView();
    if (!outline) return;
    if (!ZelmorLegacy::MainAppPreferences::sharedInstance()
             .getBool(QStringLiteral("MultiColumnActivityListController_autoResizeColumns"))
             .value_or(true))
        return;
    outline->sizeLastColumnToFit();
    const QList<platform::ui::TableColumn> columns = outline->tableColumns();
    std::vector<int> others;
    for (int index = 0; index < columns.size(); ++index) {
        if (outline->isColumnHidden(columns.at(index).identifier)) continue;
        if (priorityColumnIdentifiers().contains(columns.at(index).identifier))
            outline->setColumnWidth(columns.at(index).identifier, fittingWidthOfColumn(index));
        else
            others.push_back(index);
    }
    double available = 0;
    for (int index : others)
        available += outline->columnWidth(columns.at(index).identifier);
    std::vector<SharedColumn> shared;
    double total = 0;
    for (int index : others) {
        const platform::ui::TableColumn& column = columns.at(index);
        shared.push_back(
            {std::min(double(fittingWidthOfColumn(index)), available), column.minWidth, column.maxWidth});
        total += shared.back().desired;
    }
    const std::vector<int> widths =
        available > total ? [&] {
            std::vector<int> desired;
            for (const SharedColumn& column : shared)
                desired.push_back(int(std::lround(column.desired)));
            return desired;
        }()
                          : distributeWidths(available, shared);
    for (size_t i = 0; i < others.size(); ++i)
        outline->setColumnWidth(columns.at(others[i]).identifier, widths[i]);
    outline->sizeLastColumnToFit();
}
