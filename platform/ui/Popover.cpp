#include "platform/ui/Popover.h"

#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

constexpr int frameMargin = 8;
// Between the anchor and the popover.
constexpr int anchorGap = 2;

PopoverEdge opposite(PopoverEdge edge)
{
    switch (edge) {
    case PopoverEdge::top:
        return PopoverEdge::bottom;
    case PopoverEdge::bottom:
        return PopoverEdge::top;
    case PopoverEdge::leading:
        return PopoverEdge::trailing;
    case PopoverEdge::trailing:
        return PopoverEdge::leading;
    }
    return edge;
}

// Room on that side of the anchor, inside the screen.
int roomOn(PopoverEdge edge, const QRect& anchor, const QRect& screen, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    switch (edge) {
    case PopoverEdge::top:
        return anchor.top() - screen.top() - anchorGap;
    case PopoverEdge::bottom:
        return screen.bottom() - anchor.bottom() - anchorGap;
    case PopoverEdge::leading:
        return rtl ? screen.right() - anchor.right() - anchorGap : anchor.left() - screen.left() - anchorGap;
    case PopoverEdge::trailing:
        return rtl ? anchor.left() - screen.left() - anchorGap : screen.right() - anchor.right() - anchorGap;
    }
    return 0;
}

std::optional<bool>& insideWindowOverride()
{
    static std::optional<bool> inside;
    return inside;
}

int clampInto(int start, int length, int low, int high)
{
    // high is the last coordinate inside; a popover larger than the screen starts at low.
    return qMax(low, qMin(start, high - length + 1));
}

} // namespace

Popover::Popover(QObject* parent) : QObject(parent)
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Popover::applicationStateChanged);
}

Popover::~Popover()
{
    m_closing = true;
    releaseContent();
    delete m_window.data();
}

void Popover::setContentViewController(ViewController* controller)
{
    if (controller == m_contentViewController) return;
    releaseContent();
    m_contentViewController = controller;
    if (m_window && controller) {
        m_window->layout()->addWidget(controller->view());
        reposition();
    }
}

QSize Popover::contentSize() const
{
    QSize size = m_contentViewController ? m_contentViewController->effectiveContentSize() : QSize(0, 0);
    if (m_minimumContentSize.isValid()) size = size.expandedTo(m_minimumContentSize);
    if (m_maximumContentSize.isValid()) size = size.boundedTo(m_maximumContentSize);
    return size;
}

bool Popover::showsInsideWindow()
{
    if (insideWindowOverride()) return *insideWindowOverride();
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void Popover::setShowsInsideWindow(std::optional<bool> inside)
{
    insideWindowOverride() = inside;
}

QWidget* Popover::popoverWindow() const
{
    return m_window;
}

bool Popover::isShown() const
{
    return m_window && m_window->isVisible();
}

Popover::Placement Popover::place(const QRect& anchor, const QSize& size, PopoverEdge preferredEdge,
                                  const QRect& screen, Qt::LayoutDirection direction)
{
    const bool vertical = preferredEdge == PopoverEdge::top || preferredEdge == PopoverEdge::bottom;
    const int needed = vertical ? size.height() : size.width();
    PopoverEdge edge = preferredEdge;
    if (roomOn(edge, anchor, screen, direction) < needed &&
        roomOn(opposite(edge), anchor, screen, direction) > roomOn(edge, anchor, screen, direction))
        edge = opposite(edge);

    const bool rtl = direction == Qt::RightToLeft;
    QRect frame(QPoint(0, 0), size);
    if (vertical) {
        const int x = anchor.center().x() - size.width() / 2;
        const int y = edge == PopoverEdge::bottom ? anchor.bottom() + 1 + anchorGap
                                                  : anchor.top() - anchorGap - size.height();
        frame.moveTopLeft({clampInto(x, size.width(), screen.left(), screen.right()),
                           clampInto(y, size.height(), screen.top(), screen.bottom())});
    } else {
        const bool onLeft = (edge == PopoverEdge::leading) != rtl;
        const int x = onLeft ? anchor.left() - anchorGap - size.width() : anchor.right() + 1 + anchorGap;
        const int y = anchor.center().y() - size.height() / 2;
        frame.moveTopLeft({clampInto(x, size.width(), screen.left(), screen.right()),
                           clampInto(y, size.height(), screen.top(), screen.bottom())});
    }
    return {frame, edge};
}

void Popover::show(const QRect& rect, QWidget* view, PopoverEdge preferredEdge)
{
    if (!view || !m_contentViewController) return;
    m_positioningView = view;
    m_positioningRect = rect;
    m_preferredEdge = preferredEdge;

    const bool wasShown = isShown();
    if (!m_window) {
        // A tool window of the anchor's window: it stays above it and the responder
        // chain of its content continues into that window.
        if (showsInsideWindow()) {
            m_window = new QFrame(view->window());
            m_window->setAutoFillBackground(true);
        } else {
            m_window = new QFrame(view->window(), Qt::Tool | Qt::FramelessWindowHint);
        }
        m_window->setFrameShape(QFrame::StyledPanel);
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->setWindowFlag(Qt::WindowTransparentForInput, m_ignoresMouseEvents);
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(frameMargin, frameMargin, frameMargin, frameMargin);
        m_window->installEventFilter(this);
    }
    if (m_contentViewController->view()->parentWidget() != m_window)
        m_window->layout()->addWidget(m_contentViewController->view());
    m_contentViewController->view()->show();
    if (!m_detached) reposition();
    if (wasShown) return;

    if (m_behavior == Behavior::transient) qApp->installEventFilter(this);
    if (m_animates) {
        m_window->setWindowOpacity(0.0);
        auto* fade = new QPropertyAnimation(m_window, "windowOpacity", m_window);
        fade->setDuration(120);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_window->setWindowOpacity(1.0);
    }
    m_window->show();
    if (!m_ignoresMouseEvents) {
        m_window->raise();
        m_window->activateWindow();
        if (!m_window->isWindow()) m_contentViewController->makeSelfFirstResponder();
    }
    if (m_delegate) m_delegate->popoverDidShow(*this);
    Q_EMIT didShow();
}

void Popover::showFromFixedToolbarButtonFrame(QWidget* button)
{
    if (!button) return;
    QWidget* window = button->window();
    show(QRect(button->mapTo(window, QPoint(0, 0)), button->size()), window, PopoverEdge::bottom);
}

void Popover::reposition()
{
    if (!m_window || !m_positioningView) return;
    const QSize content = contentSize();
    m_contentViewController->view()->setFixedSize(content);
    const QSize size = content + QSize(2 * frameMargin, 2 * frameMargin);
    const QRect anchor(m_positioningView->mapToGlobal(m_positioningRect.topLeft()), m_positioningRect.size());
    if (m_window->isWindow()) {
        QScreen* screen = QGuiApplication::screenAt(anchor.center());
        if (!screen) screen = m_positioningView->screen();
        const QRect area = screen ? screen->availableGeometry()
                                  : QRect(anchor.center() - QPoint(5000, 5000), QSize(10000, 10000));
        const Placement placement =
            place(anchor, size, m_preferredEdge, area, m_positioningView->layoutDirection());
        m_shownEdge = placement.edge;
        m_window->setGeometry(placement.frame);
        return;
    }
    // Inside the window: its area takes the screen's part.
    QWidget* host = m_window->parentWidget();
    const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
    const Placement placement =
        place(anchor, size, m_preferredEdge, area, m_positioningView->layoutDirection());
    m_shownEdge = placement.edge;
    m_window->setGeometry(QRect(host->mapFromGlobal(placement.frame.topLeft()), placement.frame.size()));
    m_window->raise();
}

void Popover::close()
{
    if (!m_window || m_closing) return;
    const bool wasShown = m_window->isVisible();
    m_closing = true;
    qApp->removeEventFilter(this);
    m_window->hide();
    releaseContent();
    // A detached popover was made a window; the next show starts anew.
    delete m_window.data();
    m_detached = false;
    m_dragging = false;
    m_closing = false;
    if (!wasShown) return;
    if (m_delegate) m_delegate->popoverDidClose(*this);
    Q_EMIT didClose();
}

void Popover::performClose()
{
    if (!isShown()) return;
    if (m_delegate && !m_delegate->popoverShouldClose(*this)) return;
    close();
}

void Popover::releaseContent()
{
    if (!m_contentViewController || !m_contentViewController->isViewLoaded()) return;
    QWidget* content = m_contentViewController->view();
    if (m_window && content->parentWidget() == m_window) {
        content->hide();
        content->setParent(nullptr);
    }
}

bool Popover::detach()
{
    if (!isShown() || m_detached) return false;
    if (!m_delegate || !m_delegate->popoverShouldDetach(*this)) return false;
    m_detached = true;
    const QRect frame = m_window->geometry();
    m_window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (m_contentViewController) m_window->setWindowTitle(m_contentViewController->title());
    m_window->setGeometry(frame);
    m_window->show();
    if (m_delegate) m_delegate->popoverDidDetach(*this);
    return true;
}

void Popover::setIgnoresMouseEvents(bool ignores)
{
    m_ignoresMouseEvents = ignores;
    if (m_window) m_window->setWindowFlag(Qt::WindowTransparentForInput, ignores);
}

void Popover::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive && m_behavior == Behavior::transient && !m_detached && isShown())
        performClose();
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window) return false;
    const bool inPopover =
        watched->isWidgetType() &&
        (watched == m_window.data() || m_window->isAncestorOf(static_cast<QWidget*>(watched)));

    // Dragging the popover's frame (not its controls) detaches it.
    if (watched == m_window.data() && !m_detached) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragStart = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            m_dragging = true;
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if ((now - m_dragStart).manhattanLength() >= QApplication::startDragDistance() && detach())
                m_window->move(m_window->pos() + (now - m_dragStart));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
    }

    if (m_behavior != Behavior::transient || m_detached || !isShown()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Inside a window, a press that nothing in the popover accepts travels on to
        // the widgets below it, so there the place decides.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool onOverlay = !m_window->isWindow() &&
                               QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()).contains(at);
        if (watched->isWidgetType() && !inPopover && !onOverlay) performClose();
        break;
    }
    case QEvent::KeyPress:
        if (inPopover && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            performClose();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::ui
