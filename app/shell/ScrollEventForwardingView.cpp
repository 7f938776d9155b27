#include "app/shell/ScrollEventForwardingView.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QWheelEvent>

ScrollEventForwardingView::ScrollEventForwardingView(QWidget* parent) : QWidget(parent) {}

void ScrollEventForwardingView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEventTarget || m_scrollEventTarget == this) {
        QWidget::wheelEvent(event); // up to the parent, as over any view
        return;
    }
    // A scroll area takes wheel events through its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(m_scrollEventTarget.data());
    QWidget* receiver = area ? area->viewport() : m_scrollEventTarget.data();
    // The same event, placed where the pointer is over the target.
    QWheelEvent forwarded(receiver->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted(), event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(receiver, &forwarded);
    event->accept(); // handled here, never also by the parent
}
