#include "platform/ui/SplitViewItem.h"

#include "platform/ui/SplitView.h"

namespace platform::ui {

SplitViewItem::SplitViewItem(ViewController* viewController, QObject* parent)
    : QObject(parent), m_viewController(viewController)
{
}

void SplitViewItem::setMinimumThickness(int thickness)
{
    m_minimumThickness = qMax(0, thickness);
    if (m_splitView) m_splitView->itemChanged(this);
}

void SplitViewItem::setCanCollapse(bool canCollapse)
{
    m_canCollapse = canCollapse;
    if (m_splitView) m_splitView->itemChanged(this);
}

void SplitViewItem::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed) return;
    if (m_splitView) {
        m_splitView->setItemCollapsed(this, collapsed);
    } else {
        m_collapsed = collapsed;
        Q_EMIT collapsedChanged(collapsed);
    }
}

} // namespace platform::ui
