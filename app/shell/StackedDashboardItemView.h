#pragma once

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class DashboardViewItem;

namespace platform::ui {
class ViewController;
}

// Several cards in one dashboard item, one above the other at equal heights, each
// with its own title row; the item itself shows as a plain view. The cards are
// owned, the controllers they show are not: those get their views back when the
// stack goes.
class StackedDashboardItemView : public QWidget {
    Q_OBJECT
public:
    // The only way to make one: a card for each controller, in order.
    static StackedDashboardItemView* make(const QList<platform::ui::ViewController*>& viewControllers);
    ~StackedDashboardItemView() override;

    const std::vector<std::unique_ptr<DashboardViewItem>>& items() const { return m_items; }

private:
    explicit StackedDashboardItemView(std::vector<std::unique_ptr<DashboardViewItem>> items);

    // Destroyed before the widgets: each card gives its controller's view back first.
    std::vector<std::unique_ptr<DashboardViewItem>> m_items;
};
