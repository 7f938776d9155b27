#pragma once

#include "platform/ui/ViewController.h"

#include <QList>

#include <memory>
#include <vector>

namespace platform::ui {

class SplitView;
class SplitViewItem;

// A view controller whose view is a SplitView of its items' controllers, which become
// its children. The items are owned; their controllers are not.
class SplitViewController : public ViewController {
    Q_OBJECT

public:
    explicit SplitViewController(QObject* parent = nullptr);
    ~SplitViewController() override;

    SplitView* splitView();
    QList<SplitViewItem*> splitViewItems() const;
    // Takes ownership of the item.
    void addSplitViewItem(SplitViewItem* item);
    void insertSplitViewItem(SplitViewItem* item, int index);
    void removeSplitViewItem(SplitViewItem* item);
    SplitViewItem* splitViewItemForViewController(const ViewController* controller) const;

protected:
    QWidget* loadView() override;

private:
    std::vector<std::unique_ptr<SplitViewItem>> m_items;
};

} // namespace platform::ui
