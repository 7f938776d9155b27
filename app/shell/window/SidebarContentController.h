#pragma once

#include "app/shell/ScrollEventForwardingView.h"
#include "app/shell/TopLayoutGuideAlignedView.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OutlineDataSource.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/OutlineViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

class SidebarContentControllerDelegate;
class SidebarItem;

namespace platform::ui {
class MenuItem;
} // namespace platform::ui

// The left pane of the main window: a one-column list of the pages (icon and
// title), at most one selected, with "Hide" in its context menu for the pages that
// may be hidden; below it an extra controller's view (the project list), which
// also takes the wheel scrolling over the page list.
class SidebarContentController : public platform::ui::ViewController,
                                 public platform::ui::OutlineDataSource,
                                 public platform::ui::OutlineViewDelegate,
                                 public platform::ui::MenuDelegate {
    Q_OBJECT

public:
    static constexpr int iconWidth = 22;
    // The identifier of the one column.
    static QString descriptionColumnIdentifier();

    explicit SidebarContentController(QObject* parent = nullptr);
    ~SidebarContentController() override;

    // The views the list lives in; none until the view is loaded.
    ScrollEventForwardingView* scrollEventForwardingView() const { return m_scrollEventForwardingView; }
    TopLayoutGuideAlignedView* topLayoutGuideAlignedView() const { return m_topLayoutGuideAlignedView; }
    // The column that holds the page list and then the extra view.
    QVBoxLayout* stackView() const { return m_stackView; }

    // Held weakly.
    SidebarContentControllerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SidebarContentControllerDelegate* delegate);

    // Not owned; its view is given back when it is replaced or this controller goes.
    platform::ui::ViewController* extraViewController() const { return m_extraViewController; }
    void setExtraViewController(platform::ui::ViewController* controller);

    // The rows, in order; not owned (the pages outlive the sidebar). Setting them
    // reloads the list and selects the first row.
    const QList<SidebarItem*>& items() const { return m_items; }
    void setItems(QList<SidebarItem*> items);

    platform::ui::OutlineView* tableView() const { return m_tableView; }
    // The list's context menu.
    platform::ui::Menu* menu() const { return m_menu.get(); }

    // A new view for a row (icon and middle-elided title); none outside the items.
    QWidget* viewForRow(int row) const;

    // OutlineDataSource
    int numberOfChildren(platform::ui::OutlineView& view, platform::ui::OutlineItem item) override;
    platform::ui::OutlineItem child(platform::ui::OutlineView& view, int index,
                                    platform::ui::OutlineItem item) override;
    QVariant objectValue(platform::ui::OutlineView& view, const QString& column,
                         platform::ui::OutlineItem item, int role) override;

    // OutlineViewDelegate
    QList<int> selectionIndexesForProposedSelection(platform::ui::OutlineView& view,
                                                    const QList<int>& proposed) override;
    void selectionDidChange(platform::ui::OutlineView& view) override;

    // MenuDelegate
    void menuNeedsUpdate(platform::ui::Menu& menu) override;

    // Responder
    bool validateMenuItem(platform::ui::MenuItem& item) override;
    // The action of "Hide".
    void hideItem(QObject* sender);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SidebarItem* itemAtRow(int row) const;
    SidebarItem* clickedItem() const;
    void installRowViews();
    void fitTableHeight();
    void releaseExtraViewController();
    void keepCurrentRowOnSelection();

    QPointer<ScrollEventForwardingView> m_scrollEventForwardingView;
    QPointer<TopLayoutGuideAlignedView> m_topLayoutGuideAlignedView;
    QPointer<QVBoxLayout> m_stackView;
    platform::WeakDelegate<SidebarContentControllerDelegate> m_delegate;
    QPointer<platform::ui::ViewController> m_extraViewController;
    QList<SidebarItem*> m_items;
    QPointer<platform::ui::OutlineView> m_tableView;
    std::unique_ptr<platform::ui::Menu> m_menu;
};
