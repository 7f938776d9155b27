#include "components/ui/BlockDrawingView.h"

#include <QPaintEvent>

namespace ZelmorUI {

BlockDrawingView::BlockDrawingView(DrawBlock drawBlock, QWidget* parent)
    : QWidget(parent), m_draw(std::move(drawBlock))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void BlockDrawingView::setDrawBlock(DrawBlock drawBlock)
{
    m_draw = std::move(drawBlock);
    update();
}

void BlockDrawingView::paintEvent(QPaintEvent* event)
{
    if (!m_draw) return;
    QPainter painter(this);
    m_draw(painter, event->rect());
}

} // namespace ZelmorUI
