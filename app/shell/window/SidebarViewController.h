#pragma once

#include "app/shell/window/SidebarContentControllerDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/SplitViewItem.h"

#include <QPointer>
#include <QRect>

class PartiallyRestoringSplitView;
class SidebarContentController;
class SidebarViewControllerDelegate;
class VerticallyScrollingContainerController;

// The main window's content: a three-pane split of the sidebar (the page list and
// the project list), the main content, and a right pane that shows the active
// page's settings and is collapsed while the page has none.
class SidebarViewController : public platform::ui::SplitViewController,
                              public SidebarContentControllerDelegate {
    Q_OBJECT

public:
    static constexpr int sidebarMinimumThickness = 120;
    static constexpr int mainMinimumThickness = 400;
    // The key the pane sizes are saved under (see platform::ui::SplitView).
    static QString splitViewAutosaveName();

    explicit SidebarViewController(QObject* parent = nullptr);
    ~SidebarViewController() override;

    // Builds the window's split: a new sidebar content controller, the given main
    // content controller (not owned) and a new right-pane container, in this order,
    // then wakes up. Once: a split that has panes is left as it is.
    void assemble(platform::ui::ViewController* mainContentViewController);

    // The panes; none until they are set (assemble sets all three).
    platform::ui::SplitViewItem* sidebarItem() const { return m_sidebarItem; }
    platform::ui::SplitViewItem* mainItem() const { return m_mainItem; }
    platform::ui::SplitViewItem* rightSidebarItem() const { return m_rightSidebarItem; }
    void setSidebarItem(platform::ui::SplitViewItem* item) { m_sidebarItem = item; }
    void setMainItem(platform::ui::SplitViewItem* item) { m_mainItem = item; }
    void setRightSidebarItem(platform::ui::SplitViewItem* item) { m_rightSidebarItem = item; }

    // The controllers of the panes, when they are of the expected kinds.
    SidebarContentController* sidebarContentController() const;
    VerticallyScrollingContainerController* rightSidebarContainer() const;

    // Held weakly.
    SidebarViewControllerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SidebarViewControllerDelegate* delegate);

    // The steps after the panes are in place: the sidebar content reports here, the
    // sidebar and the main content keep their minimum widths and never collapse by
    // dragging, the right pane neither, and its container draws no background.
    void awakeFromNib();

    // Shows the controller (not owned) in the right pane, which collapses for none
    // and expands otherwise. Nothing without a right pane.
    void setRightSidebarViewController(platform::ui::ViewController* controller);

    // Where a divider may be grabbed: divider 0 where it is drawn, every other one
    // nowhere (an empty rectangle at the origin), so it cannot be dragged.
    QRect effectiveRectForDrawnRect(const QRect& drawnRect, int dividerIndex) const;

    PartiallyRestoringSplitView* partiallyRestoringSplitView();

    // SidebarContentControllerDelegate
    void didSelectItem(SidebarItem& item) override;
    void requestedToHideItem(SidebarItem& item) override;

protected:
    QWidget* loadView() override;
    void viewDidAppear() override;
    void viewDidLayout() override;

private:
    void applyDividerRects();
    void restoreOnce();

    QPointer<platform::ui::SplitViewItem> m_sidebarItem;
    QPointer<platform::ui::SplitViewItem> m_mainItem;
    QPointer<platform::ui::SplitViewItem> m_rightSidebarItem;
    platform::WeakDelegate<SidebarViewControllerDelegate> m_delegate;
    bool m_restored = false;
};
