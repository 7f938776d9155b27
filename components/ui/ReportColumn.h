#pragma once

#include "components/ui/ReportColumnSortDescriptorPrototype.h"
#include "components/ui/ReportColumnType.h"
#include "components/ui/ReportContext.h"
#include "components/ui/ReportRowDescriptorWithHash.h"

#include "platform/ui/TableColumn.h"

#include <QString>

#include <variant>

namespace ZelmorUI {

// One column of the column report: what its header says, how wide it may be, what
// its cells show and how it orders rows. The columns are made once
// (ReportColumnGrouping::allColumns) and shared by every thread.
class ReportColumn {
public:
    virtual ~ReportColumn() = default;

    virtual ReportColumnType type() const = 0;
    virtual QString title() const = 0;
    virtual int minWidth() const = 0;
    virtual int maxWidth() const = 0;
    // Where a first click on the header starts: durations longest first, texts A to Z.
    virtual bool sortsDescendingFirst() const { return false; }

    // The cell's text for a row of `duration` seconds.
    virtual QString text(const ReportRowDescriptorWithHash& row, double duration,
                         const ReportContext& context) const = 0;

    // What rows are ordered by, ascending: a number, or a text compared the way the
    // user's language sorts (letter case aside, digits by their value).
    using SortKey = std::variant<double, QString>;
    virtual SortKey sortKey(const ReportRowDescriptorWithHash& row, double duration,
                            const ReportContext& context) const = 0;

    // "report_" and the type's raw value.
    QString columnIdentifier() const { return ZelmorUI::columnIdentifier(type()); }
    ReportColumnSortDescriptorPrototype sortDescriptorPrototype() const
    {
        return {type(), sortsDescendingFirst()};
    }
    // A new table column with this column's identifier, title, widths and sort prototype.
    platform::ui::TableColumn makeTableColumn() const;
};

} // namespace ZelmorUI
