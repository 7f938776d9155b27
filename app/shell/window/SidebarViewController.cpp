#include "app/shell/window/SidebarViewController.h"

#include "app/shell/VerticallyScrollingContainerController.h"
#include "app/shell/window/PartiallyRestoringSplitView.h"
#include "app/shell/window/SidebarContentController.h"
#include "app/shell/window/SidebarViewControllerDelegate.h"
#include "platform/ui/SplitViewItem.h"

#include <QScrollArea>

namespace {

// The widths the panes start with while nothing saved fits.
constexpr int defaultSidebarThickness = 220;
constexpr int defaultRightSidebarThickness = 280;

} // namespace

QString SidebarViewController::splitViewAutosaveName()
{
    return QStringLiteral("MainWindowSidebarSplitView");
}

SidebarViewController::SidebarViewController(QObject* parent) : SplitViewController(parent) {}

SidebarViewController::~SidebarViewController() = default;

QWidget* SidebarViewController::loadView()
{
    return new PartiallyRestoringSplitView;
}

PartiallyRestoringSplitView* SidebarViewController::partiallyRestoringSplitView()
{
    return static_cast<PartiallyRestoringSplitView*>(splitView());
}

void SidebarViewController::assemble(platform::ui::ViewController* mainContentViewController)
{
    if (!splitViewItems().isEmpty()) return; // assembled already
    auto* sidebarContent = new SidebarContentController(this);
    auto* rightContainer = new VerticallyScrollingContainerController(this);

    auto* sidebar = new platform::ui::SplitViewItem(sidebarContent);
    auto* main = new platform::ui::SplitViewItem(mainContentViewController);
    auto* right = new platform::ui::SplitViewItem(rightContainer);
    addSplitViewItem(sidebar);
    addSplitViewItem(main);
    addSplitViewItem(right);
    m_sidebarItem = sidebar;
    m_mainItem = main;
    m_rightSidebarItem = right;

    PartiallyRestoringSplitView* split = partiallyRestoringSplitView();
    // The window grows and shrinks the main content; the side panes keep their widths.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setAutosaveName(splitViewAutosaveName());
    awakeFromNib();
}

void SidebarViewController::awakeFromNib()
{
    if (m_sidebarItem) {
        if (auto* content = qobject_cast<SidebarContentController*>(m_sidebarItem->viewController()))
            content->setDelegate(this);
        m_sidebarItem->setMinimumThickness(sidebarMinimumThickness);
        m_sidebarItem->setCanCollapse(false);
    }
    if (m_mainItem) {
        m_mainItem->setMinimumThickness(mainMinimumThickness);
        m_mainItem->setCanCollapse(false);
    }
    if (m_rightSidebarItem) {
        m_rightSidebarItem->setCanCollapse(false);
        if (VerticallyScrollingContainerController* container = rightSidebarContainer()) {
            // The window's background shows through the settings.
            QScrollArea* scrollView = container->scrollView();
            scrollView->setAutoFillBackground(false);
            scrollView->viewport()->setAutoFillBackground(false);
        }
    }
    applyDividerRects();
}

SidebarContentController* SidebarViewController::sidebarContentController() const
{
    return m_sidebarItem ? qobject_cast<SidebarContentController*>(m_sidebarItem->viewController()) : nullptr;
}

VerticallyScrollingContainerController* SidebarViewController::rightSidebarContainer() const
{
    return m_rightSidebarItem
               ? qobject_cast<VerticallyScrollingContainerController*>(m_rightSidebarItem->viewController())
               : nullptr;
}

void SidebarViewController::setRightSidebarViewController(platform::ui::ViewController* controller)
{
    if (!m_rightSidebarItem) return;
    if (VerticallyScrollingContainerController* container = rightSidebarContainer())
        container->setViewController(controller);
    m_rightSidebarItem->setCollapsed(controller == nullptr);
}

QRect SidebarViewController::effectiveRectForDrawnRect(const QRect& drawnRect, int dividerIndex) const
{
    return dividerIndex == 0 ? drawnRect : QRect();
}

void SidebarViewController::applyDividerRects()
{
    // A divider whose effective rectangle is empty cannot be grabbed.
    platform::ui::SplitView* split = splitView();
    const QRect anyDrawnRect(0, 0, 1, 1);
    for (int divider = 0; divider + 1 < split->count(); ++divider)
        split->setDividerDraggable(divider, !effectiveRectForDrawnRect(anyDrawnRect, divider).isEmpty());
}

void SidebarViewController::viewDidAppear()
{
    restoreOnce();
}

void SidebarViewController::viewDidLayout()
{
    restoreOnce();
}

void SidebarViewController::restoreOnce()
{
    // Once the split has its first real width: the sizes of the previous launch,
    // or the defaults when none fit.
    if (m_restored || !isViewLoaded() || !view()->isVisible() || view()->width() <= 0) return;
    m_restored = true;
    PartiallyRestoringSplitView* split = partiallyRestoringSplitView();
    if (split->restoreState() || split->count() != 3) return;
    // A collapsed right pane keeps its width for when a page with settings opens it.
    split->applyThicknesses({defaultSidebarThickness, mainMinimumThickness, defaultRightSidebarThickness});
}

void SidebarViewController::setDelegate(SidebarViewControllerDelegate* delegate)
{
    m_delegate.reset(delegate);
}

void SidebarViewController::didSelectItem(SidebarItem& item)
{
    if (SidebarViewControllerDelegate* delegate = m_delegate.get()) delegate->didSelectItem(item);
}

void SidebarViewController::requestedToHideItem(SidebarItem& item)
{
    if (SidebarViewControllerDelegate* delegate = m_delegate.get())
        delegate->requestedToHideItem(*this, item);
}
