#include "app/shell/window/PartiallyRestoringSplitView.h"

#include "platform/ui/SplitViewController.h"
#include "platform/ui/SplitViewItem.h"

PartiallyRestoringSplitView::PartiallyRestoringSplitView(QWidget* parent) : SplitView(parent) {}

PartiallyRestoringSplitView::~PartiallyRestoringSplitView() = default;

bool PartiallyRestoringSplitView::restoreState()
{
    auto* controller = qobject_cast<platform::ui::SplitViewController*>(
        platform::ui::ViewController::controllerForView(this));
    if (!controller || controller->view() != this) return false;

    const QList<platform::ui::SplitViewItem*> items = controller->splitViewItems();
    QList<bool> collapsed;
    for (const platform::ui::SplitViewItem* item : items)
        collapsed.append(item->isCollapsed());
    const bool restored = restoreSizes();
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setCollapsed(collapsed.at(i));
    return restored;
}
