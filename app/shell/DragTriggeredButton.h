#pragma once

#include <QPushButton>

// A button whose action runs when something is dragged onto it, so the user can
// open what it leads to while dragging. It looks at nothing of the drag and takes
// no drop.
class DragTriggeredButton : public QPushButton {
    Q_OBJECT
public:
    explicit DragTriggeredButton(QWidget* parent = nullptr);
    explicit DragTriggeredButton(const QString& text, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
};
