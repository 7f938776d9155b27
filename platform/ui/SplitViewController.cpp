#include "platform/ui/SplitViewController.h"

#include "platform/ui/SplitView.h"
#include "platform/ui/SplitViewItem.h"

namespace platform::ui {

SplitViewController::SplitViewController(QObject* parent) : ViewController(parent) {}

SplitViewController::~SplitViewController()
{
    // The panes' views belong to their controllers, not to this split view.
    if (isViewLoaded())
        for (const auto& item : m_items)
            splitView()->removeItem(item.get());
}

QWidget* SplitViewController::loadView()
{
    return new SplitView;
}

SplitView* SplitViewController::splitView()
{
    return static_cast<SplitView*>(view());
}

QList<SplitViewItem*> SplitViewController::splitViewItems() const
{
    QList<SplitViewItem*> items;
    for (const auto& item : m_items)
        items.append(item.get());
    return items;
}

void SplitViewController::addSplitViewItem(SplitViewItem* item)
{
    insertSplitViewItem(item, static_cast<int>(m_items.size()));
}

void SplitViewController::insertSplitViewItem(SplitViewItem* item, int index)
{
    if (!item || splitViewItems().contains(item)) return;
    if (index < 0 || index > static_cast<int>(m_items.size())) index = static_cast<int>(m_items.size());
    m_items.insert(m_items.begin() + index, std::unique_ptr<SplitViewItem>(item));
    item->setParent(nullptr);
    if (item->viewController()) addChildViewController(item->viewController());
    splitView()->insertItem(item, index);
}

void SplitViewController::removeSplitViewItem(SplitViewItem* item)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() != item) continue;
        splitView()->removeItem(item);
        if (item->viewController()) removeChildViewController(item->viewController());
        m_items.erase(it);
        return;
    }
}

SplitViewItem* SplitViewController::splitViewItemForViewController(const ViewController* controller) const
{
    for (const auto& item : m_items)
        if (item->viewController() == controller) return item.get();
    return nullptr;
}

} // namespace platform::ui
