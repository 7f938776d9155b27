#include "app/lists/NoGridInEmptyRowsOutlineView.h"

#include "platform/ui/Application.h"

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
