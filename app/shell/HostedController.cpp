#include "app/shell/HostedController.h"

#include "app/shell/PinToSuperview.h"
#include "platform/ui/ViewController.h"

#include <QWidget>

void releaseHostedController(platform::ui::ViewController& host, platform::ui::ViewController* hosted,
                             QWidget* hostView)
{
    // In Qt a parent deletes its children: the child's view must leave first.
    if (hosted && hosted->isViewLoaded() && hostView && hosted->view()->parentWidget() == hostView)
        hosted->view()->setParent(nullptr);
    for (platform::ui::ViewController* child : host.childViewControllers())
        host.removeChildViewController(child);
}

void installHostedController(platform::ui::ViewController& host, platform::ui::ViewController& hosted,
                             QWidget* hostView)
{
    QWidget* childView = hosted.view();
    childView->setParent(hostView);
    childView->show();
    pinToSuperview(childView, PinnedEdges(15), EdgeInsets{});
    host.addChildViewController(&hosted);
}
