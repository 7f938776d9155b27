#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class FlippedView;
class QScrollArea;
class TopLayoutGuideAlignedView;

namespace ZelmorUI {
class SolidBackgroundView;
}

// Hosts one child controller in an area that scrolls vertically only: the child's
// view takes the visible width and at least the visible height, grows downwards
// and starts at the top. A separator lies across the top, just below the window's
// toolbar. The child's view is never owned: it is given back when the child
// changes or the container goes away.
class VerticallyScrollingContainerController : public platform::ui::ViewController {
    Q_OBJECT
public:
    // hasTopSeparator: whether the line below the toolbar is drawn (the main
    // window's style); off for a container that is not under a toolbar.
    explicit VerticallyScrollingContainerController(QObject* parent = nullptr, bool hasTopSeparator = true);
    ~VerticallyScrollingContainerController() override;

    QScrollArea* scrollView();
    FlippedView* flippedView();
    TopLayoutGuideAlignedView* topLayoutGuideAlignedView();
    ZelmorUI::SolidBackgroundView* topSeparatorView();

    platform::ui::ViewController* viewController() const { return m_viewController; }
    // The same controller again changes nothing; none empties the container.
    void setViewController(platform::ui::ViewController* controller);

protected:
    QWidget* loadView() override;

private:
    void releaseViewController();

    bool m_hasTopSeparator;
    QPointer<QScrollArea> m_scrollView;
    QPointer<FlippedView> m_flippedView;
    QPointer<TopLayoutGuideAlignedView> m_topLayoutGuideAlignedView;
    QPointer<ZelmorUI::SolidBackgroundView> m_topSeparatorView;
    QPointer<platform::ui::ViewController> m_viewController;
};
