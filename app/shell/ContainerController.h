#pragma once

#include "app/shell/DashboardElement.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// Hosts one replaceable child controller, its view filling the container, and
// offers a title view and an accessory view to the card that shows it. The
// child's view is never owned: it is given back when the child changes or the
// container goes away.
class ContainerController : public platform::ui::ViewController, public DashboardElement {
    Q_OBJECT
public:
    explicit ContainerController(QObject* parent = nullptr);
    ~ContainerController() override;

    platform::ui::ViewController* viewController() const { return m_viewController; }
    // The same controller again changes nothing.
    void setViewController(platform::ui::ViewController* controller);

    QWidget* titleView() const override { return m_titleView; }
    void setTitleView(QWidget* view) { m_titleView = view; }
    QWidget* accessoryView() const override { return m_accessoryView; }
    void setAccessoryView(QWidget* view) { m_accessoryView = view; }

private:
    void releaseViewController();

    QPointer<platform::ui::ViewController> m_viewController;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_accessoryView;
};
