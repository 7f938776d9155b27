#include "app/shell/PinToSuperview.h"

#include "app/shell/PinningLayout.h"

#include <QWidget>

void pinToSuperview(QWidget* view, PinnedEdges edges, EdgeInsets insets)
{
    if (!view || !view->parentWidget()) return;
    QWidget* superview = view->parentWidget();
    auto* layout = qobject_cast<PinningLayout*>(superview->layout());
    if (!layout) {
        if (superview->layout()) {
            qWarning("pinToSuperview: the superview already has a layout of another kind");
            return;
        }
        layout = new PinningLayout(superview);
    }
    layout->pin(view, edges, insets);
}
