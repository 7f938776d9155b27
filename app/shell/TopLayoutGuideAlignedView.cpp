#include "app/shell/TopLayoutGuideAlignedView.h"

#include "app/shell/DashboardSizing.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>

#include <algorithm>

TopLayoutGuideAlignedView::TopLayoutGuideAlignedView(QWidget* parent) : QWidget(parent) {}

TopLayoutGuideAlignedView::~TopLayoutGuideAlignedView() = default;

QWidget* TopLayoutGuideAlignedView::firstSubview() const
{
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow()) return widget;
    }
    return nullptr;
}

QWidget* TopLayoutGuideAlignedView::guideWidget() const
{
    QWidget* window = this->window();
    if (window == this) return nullptr; // not inside a window
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window); mainWindow && mainWindow->centralWidget())
        return mainWindow->centralWidget();
    return window;
}

std::optional<int> TopLayoutGuideAlignedView::guideTop() const
{
    QWidget* guide = guideWidget();
    if (!guide) return std::nullopt;
    const int top = guide == window() ? guide->contentsRect().top() : 0;
    return mapFrom(window(), guide->mapTo(window(), QPoint(0, top))).y();
}

bool TopLayoutGuideAlignedView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        if (window() != m_window) movedToWindow();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        align();
        break;
    default:
        break;
    }
    return handled;
}

bool TopLayoutGuideAlignedView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedGuide && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        align();
    return QWidget::eventFilter(watched, event);
}

void TopLayoutGuideAlignedView::movedToWindow()
{
    m_window = window() == this ? nullptr : window();
    if (m_watchedGuide) m_watchedGuide->removeEventFilter(this);
    m_watchedGuide = nullptr;
    if (!m_window || !firstSubview()) return;
    // A new alignment, with the offset of now.
    m_layoutGuideConstant = m_guideOffset;
    m_watchedGuide = guideWidget();
    m_watchedGuide->installEventFilter(this); // the toolbar shown or hidden moves the guide
    align();
}

void TopLayoutGuideAlignedView::setLayoutGuideConstant(double constant)
{
    if (!m_layoutGuideConstant) return;
    m_layoutGuideConstant = constant;
    align();
}

void TopLayoutGuideAlignedView::align()
{
    if (m_aligning || !m_layoutGuideConstant) return;
    QWidget* first = firstSubview();
    const std::optional<int> top = guideTop();
    if (!first || !top) return;
    m_aligning = true;
    // Qt lengths are whole pixels; a guide above the view leaves the child at its top.
    const int y = std::max(0, *top + wholeLength(*m_layoutGuideConstant));
    if (layout() && layout()->indexOf(first) >= 0) {
        QMargins margins = contentsMargins();
        margins.setTop(y);
        setContentsMargins(margins); // the layout places the child below
        layout()->activate();
    } else {
        first->move(first->x(), y);
    }
    m_aligning = false;
}
