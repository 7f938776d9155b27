#pragma once

#include "components/ui/ReportColumnType.h"

#include <QStyledItemDelegate>
#include <QVariant>

namespace ZelmorUI {

class ReportColumnGroupingWithContext;
template <typename NodeType> class FlatActivityGroup;
class ReportRowDescriptorWithHash;

// The cell side of the report columns: which cell draws a column (durations and
// time spans in their own cells, texts in the activity cell, the project's with
// its colour) and what it is given for a row.
class ReportColumnCell {
public:
    // A new cell for the column's cells; the parent owns it.
    static QStyledItemDelegate* makeCell(ReportColumnType type, QObject* parent);
    // The row's value for the cell's role (and Qt::DisplayRole: the cell's text);
    // invalid for other roles.
    static QVariant value(ReportColumnType type, const FlatActivityGroup<ReportRowDescriptorWithHash>& row,
                          const ReportColumnGroupingWithContext& context, int role,
                          Qt::TextElideMode elideMode);
};

} // namespace ZelmorUI
