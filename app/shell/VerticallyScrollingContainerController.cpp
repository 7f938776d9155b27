#include "app/shell/VerticallyScrollingContainerController.h"

#include "app/shell/FlippedView.h"
#include "app/shell/HostedController.h"
#include "app/shell/PinToSuperview.h"
#include "app/shell/TopLayoutGuideAlignedView.h"
#include "components/ui/SolidBackgroundView.h"

#include <QApplication>
#include <QScrollArea>

VerticallyScrollingContainerController::VerticallyScrollingContainerController(QObject* parent,
                                                                               bool hasTopSeparator)
    : ViewController(parent), m_hasTopSeparator(hasTopSeparator)
{
}

VerticallyScrollingContainerController::~VerticallyScrollingContainerController()
{
    releaseViewController();
}

QScrollArea* VerticallyScrollingContainerController::scrollView()
{
    view();
    return m_scrollView;
}

FlippedView* VerticallyScrollingContainerController::flippedView()
{
    view();
    return m_flippedView;
}

TopLayoutGuideAlignedView* VerticallyScrollingContainerController::topLayoutGuideAlignedView()
{
    view();
    return m_topLayoutGuideAlignedView;
}

ZelmorUI::SolidBackgroundView* VerticallyScrollingContainerController::topSeparatorView()
{
    view();
    return m_topSeparatorView;
}

QWidget* VerticallyScrollingContainerController::loadView()
{
    auto* root = new QWidget;
    m_scrollView = new QScrollArea(root);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pinToSuperview(m_scrollView, PinnedEdges(15), EdgeInsets{});

    if (m_hasTopSeparator) {
        // Spans the area so that its first child, the line, can sit just below the
        // toolbar wherever the container lies; it takes no clicks or scrolling.
        m_topLayoutGuideAlignedView = new TopLayoutGuideAlignedView(root);
        m_topLayoutGuideAlignedView->setAttribute(Qt::WA_TransparentForMouseEvents);
        pinToSuperview(m_topLayoutGuideAlignedView, PinnedEdges(15), EdgeInsets{});
        m_topSeparatorView = ZelmorUI::SolidBackgroundView::separator(
            QApplication::palette().color(QPalette::Mid), 1, Qt::Horizontal);
        m_topSeparatorView->setParent(m_topLayoutGuideAlignedView);
        pinToSuperview(m_topSeparatorView, PinnedEdge::Leading | PinnedEdge::Trailing | PinnedEdge::Top,
                       EdgeInsets{});
    }

    // The document: the visible width, at least the visible height, taller when the
    // child needs it. The area has no content insets, so nothing is taken off.
    m_flippedView = new FlippedView;
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setWidget(m_flippedView);
    m_scrollView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return root;
}

void VerticallyScrollingContainerController::releaseViewController()
{
    releaseHostedController(*this, m_viewController, m_flippedView);
}

void VerticallyScrollingContainerController::setViewController(platform::ui::ViewController* controller)
{
    if (controller == m_viewController) return;
    releaseViewController();
    m_viewController = controller;
    if (controller) installHostedController(*this, *controller, flippedView());
}
