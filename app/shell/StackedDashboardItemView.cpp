#include "app/shell/StackedDashboardItemView.h"

#include "app/shell/DashboardViewItem.h"

#include <QVBoxLayout>

StackedDashboardItemView*
StackedDashboardItemView::make(const QList<platform::ui::ViewController*>& viewControllers)
{
    std::vector<std::unique_ptr<DashboardViewItem>> items;
    for (platform::ui::ViewController* controller : viewControllers) {
        auto card = std::make_unique<DashboardViewItem>();
        card->setFullWidth(false);
        card->setContents(DashboardSection::Item::Kind{DashboardSection::Item::ViewController{controller}});
        items.push_back(std::move(card));
    }
    return new StackedDashboardItemView(std::move(items));
}

StackedDashboardItemView::StackedDashboardItemView(std::vector<std::unique_ptr<DashboardViewItem>> items)
    : m_items(std::move(items))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (const auto& card : m_items)
        stack->addWidget(card->view(), 1); // equal shares of the height
    // Wants no more room than its cards; the cell it fills pins it anyway.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

StackedDashboardItemView::~StackedDashboardItemView() = default;
