#include "app/shell/ContainerController.h"

#include "app/shell/PinToSuperview.h"

#include <QWidget>

ContainerController::ContainerController(QObject* parent) : ViewController(parent) {}

ContainerController::~ContainerController()
{
    releaseViewController();
}

void ContainerController::releaseViewController()
{
    if (m_viewController && m_viewController->isViewLoaded() && isViewLoaded()) {
        QWidget* childView = m_viewController->view();
        if (childView->parentWidget() == view()) childView->setParent(nullptr);
    }
    for (ViewController* child : childViewControllers())
        removeChildViewController(child);
}

void ContainerController::setViewController(platform::ui::ViewController* controller)
{
    if (controller == m_viewController) return;
    releaseViewController();
    m_viewController = controller;
    if (!controller) return;
    QWidget* childView = controller->view();
    childView->setParent(view());
    childView->show();
    pinToSuperview(childView, PinnedEdges(15), EdgeInsets{});
    addChildViewController(controller);
}
