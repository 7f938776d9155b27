#include "app/shell/DragTriggeredButton.h"

#include <QDragEnterEvent>

DragTriggeredButton::DragTriggeredButton(QWidget* parent) : DragTriggeredButton(QString(), parent) {}

DragTriggeredButton::DragTriggeredButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAcceptDrops(true); // to hear of drags at all; none is ever accepted
}

void DragTriggeredButton::dragEnterEvent(QDragEnterEvent* event)
{
    click(); // once per entry: a refused drag gets no further events until it enters again
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}
