#pragma once

#include "platform/ui/OutlineDataSource.h"

#include <QList>
#include <QString>

namespace platform::ui {

class OutlineView;

// Shapes what an OutlineView lets the user do and tells what happened.
class OutlineViewDelegate {
public:
    virtual ~OutlineViewDelegate() = default;

    // The rows to select instead of the ones a click or key would select (ascending).
    virtual QList<int> selectionIndexesForProposedSelection(OutlineView&, const QList<int>& proposed)
    {
        return proposed;
    }
    virtual bool shouldSelectItem(OutlineView&, OutlineItem) { return true; }
    virtual bool shouldExpandItem(OutlineView&, OutlineItem) { return true; }
    virtual bool shouldCollapseItem(OutlineView&, OutlineItem) { return true; }
    virtual bool shouldEditTableColumn(OutlineView&, const QString& /*column*/, OutlineItem) { return false; }

    virtual void selectionDidChange(OutlineView&) {}
    // Also for expansions and collapses made by code.
    virtual void itemDidExpand(OutlineView&, OutlineItem) {}
    virtual void itemDidCollapse(OutlineView&, OutlineItem) {}

    // Whether a line is drawn below the row; the grid style decides by default.
    virtual bool drawsSeparatorBelowRow(OutlineView&, int row, bool gridDefault)
    {
        return gridDefault && row >= 0;
    }
};

} // namespace platform::ui
