#include "app/lists/NoGridInEmptyRowsOutlineView.h"

#include "platform/ui/Application.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

NoGridInEmptyRowsOutlineView::NoGridInEmptyRowsOutlineView(bool drawAllSeparators, QWidget* parent)
    : OutlineView(parent), m_drawAllSeparators(drawAllSeparators)
{
    // The separators come from the rows (drawRow); the grid only fills the space
    // below them, and only when every separator is drawn.
    setDrawsGridInEmptyRows(drawAllSeparators);
}

bool NoGridInEmptyRowsOutlineView::rowDrawsSeparator(int row)
{
    return m_drawAllSeparators || (row >= 0 && row < numberOfRows() - 1);
}

void NoGridInEmptyRowsOutlineView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    OutlineView::drawRow(painter, option, index);
    auto* self = const_cast<NoGridInEmptyRowsOutlineView*>(this);
    if (!self->rowDrawsSeparator(self->rowOfNode(outlineModel()->nodeFor(index)))) return;
    painter->save();
    painter->setPen(gridColor().isValid() ? gridColor() : palette().color(QPalette::Mid));
    painter->drawLine(0, option.rect.bottom(), viewport()->width(), option.rect.bottom());
    painter->restore();
}

void NoGridInEmptyRowsOutlineView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        platform::ui::Application* app = platform::ui::Application::shared();
        if (app && app->sendAction(QStringLiteral("copy:"), nullptr, this)) return;
        if (m_copyHandler) m_copyHandler();
        return;
    }
    OutlineView::keyPressEvent(event);
}

void NoGridInEmptyRowsOutlineView::keyboardSearch(const QString& search)
{
    if (m_typeToSelect) OutlineView::keyboardSearch(search);
}

int NoGridInEmptyRowsOutlineView::cellFittingWidth(int row, int column)
{
    const platform::ui::OutlineItem item = itemAtRow(row);
    if (!item || column < 0 || column >= static_cast<int>(tableColumns().size())) return 0;
    const QModelIndex index = outlineModel()->indexFor(outlineModel()->nodeForItem(item), column);
    QAbstractItemDelegate* cell = itemDelegateForIndex(index);
    if (!index.isValid() || !cell) return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = cell->sizeHint(option, index).width();
    if (column == treePosition() || (treePosition() < 0 && column == 0))
        width += indentation() * (levelForItem(item) + (rootIsDecorated() ? 1 : 0));
    return width;
}

std::pair<int, int> NoGridInEmptyRowsOutlineView::visibleRows()
{
    const int first = rowAtPoint(QPoint(1, 1));
    if (first < 0) return {-1, 0};
    const int height = qMax(1, rectOfRow(first).height());
    return {first, qMax(1, (viewport()->height() + height - 1) / height)};
}

void NoGridInEmptyRowsOutlineView::setColumnDividerDoubleClickHandler(std::function<void(int column)> handler)
{
    // QTreeView connects the divider to resizeColumnToContents, which sizes every row.
    disconnect(header(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this, std::move(handler));
}
