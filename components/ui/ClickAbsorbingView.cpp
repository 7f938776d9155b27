#include "components/ui/ClickAbsorbingView.h"

#include <QMouseEvent>

namespace ZelmorUI {

ClickAbsorbingView::ClickAbsorbingView(std::function<void()> clickHandler, QWidget* parent)
    : QWidget(parent), m_handler(std::move(clickHandler))
{
}

void ClickAbsorbingView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickAbsorbingView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool clicked =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (clicked && m_handler) m_handler();
}

} // namespace ZelmorUI
