#pragma once

#include "platform/ui/OutlineView.h"

#include <functional>

// The outline of every activity list. Each row but the last draws a separator
// below itself; with "ActivityListController_drawAllSeparators" the last one does
// too and the grid goes on through the empty space below the rows. Ctrl+C goes
// along the responder chain as copy: instead of Qt's copying of the current cell.
class NoGridInEmptyRowsOutlineView : public platform::ui::OutlineView {
    Q_OBJECT

public:
    explicit NoGridInEmptyRowsOutlineView(bool drawAllSeparators, QWidget* parent = nullptr);

    bool drawAllSeparators() const { return m_drawAllSeparators; }
    // Whether the row draws its separator; painting asks for every row.
    bool rowDrawsSeparator(int row);

    // Handles copy: when no responder chain does (a list outside a window).
    void setCopyHandler(std::function<void()> handler) { m_copyHandler = std::move(handler); }

    // Typing letters selects the row they begin (on by default).
    void setTypeToSelect(bool enabled) { m_typeToSelect = enabled; }
    // The width the cell of the row and column asks for (its cell's size hint,
    // with the indentation of the tree column); 0 for a row or column not there.
    int cellFittingWidth(int row, int column);
    // The rows in the visible rectangle: the first and the count; -1 and 0 without rows.
    std::pair<int, int> visibleRows();
    // Replaces Qt's double-click on a column divider (which measures every row).
    void setColumnDividerDoubleClickHandler(std::function<void(int column)> handler);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    const bool m_drawAllSeparators;
    std::function<void()> m_copyHandler;
    bool m_typeToSelect = true;
};
