#include "app/shell/ContainerController.h"

#include "app/shell/HostedController.h"

#include <QWidget>

ContainerController::ContainerController(QObject* parent) : ViewController(parent) {}

ContainerController::~ContainerController()
{
    releaseViewController();
}

void ContainerController::releaseViewController()
{
    releaseHostedController(*this, m_viewController, isViewLoaded() ? view() : nullptr);
}

void ContainerController::setViewController(platform::ui::ViewController* controller)
{
    if (controller == m_viewController) return;
    releaseViewController();
    m_viewController = controller;
    if (controller) installHostedController(*this, *controller, view());
}
