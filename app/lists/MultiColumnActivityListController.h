#pragma once

#include "app/lists/FlatActivityListController.h"

#include <QSet>

#include <vector>

// The report table of the Reports page: one column per report column, filled
// by those columns, sized to their contents: the duration first, then the others
// in proportion, within the width they already occupy.
class MultiColumnActivityListController : public FlatActivityListController {
    Q_OBJECT

public:
    // "report_duration": sized before the others.
    static const QSet<QString>& priorityColumnIdentifiers();
    // Rows measured beyond the visible ones, above and below.
    static constexpr int fittingRowMargin = 50;

    using FlatActivityListController::FlatActivityListController;

    // Sizes the columns to their contents, unless
    // "MultiColumnActivityListController_autoResizeColumns" is false.
    void autoResizeColumns();
    // The width the column's visible cells (and 50 rows on either side) ask for,
    // within its minimum and maximum.
    int fittingWidthOfColumn(int column);

    // The widths of columns that must share `available` pixels: each column's
    // desired width scaled by what is left over what is still desired, then held
    // to its limits; what a column got is taken from both.
    struct SharedColumn {
        double desired = 0;
        int minWidth = 0;
        int maxWidth = 0;
    };
    static std::vector<int> distributeWidths(double available, const std::vector<SharedColumn>& columns);

protected:
    void viewDidLoad() override;
    QVariant cellValue(const QString& column, platform::ui::OutlineItem item, int role) override;
};
