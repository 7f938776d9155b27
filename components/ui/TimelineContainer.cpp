#include "components/ui/TimelineContainer.h"

#include "components/ui/TimelineView.h"
#include "components/ui/TimelineViewController.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;

namespace {

constexpr int kDragThreshold = 3;

QColor colorFor(TimelineElement::Kind kind)
{
    switch (kind) {
    case TimelineElement::Kind::taskActivity:
        return QColor(0x3b, 0x82, 0xf6);
    case TimelineElement::Kind::plannedTaskActivity:
        return QColor(0x93, 0xc5, 0xfd);
    case TimelineElement::Kind::appActivity:
        return QColor(0x64, 0x74, 0x8b);
    case TimelineElement::Kind::calendarEvent:
        return QColor(0xf5, 0x9e, 0x0b);
    case TimelineElement::Kind::integrationEvent:
        return QColor(0x10, 0xb9, 0x81);
    }
    return Qt::gray;
}

} // namespace

TimelineContainer::TimelineContainer(TimelineView* timelineView)
    : QWidget(nullptr), m_timelineView(timelineView)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double TimelineContainer::primaryLength() const
{
    const QWidget* viewport = m_timelineView->viewport();
    const int visible =
        m_timelineView->orientation() == Orientation::horizontal ? viewport->width() : viewport->height();
    return std::max(1, visible) * TimelineView::zoomSteps()[size_t(m_timelineView->zoomStep())];
}

int TimelineContainer::secondaryOffset(int timelineIndex) const
{
    double offset = 0;
    const auto& timelines = m_timelineView->timelines();
    for (int i = 0; i < timelineIndex && i < int(timelines.size()); ++i)
        offset += timelines[size_t(i)].dimensions.total();
    return int(std::lround(offset));
}

int TimelineContainer::secondaryLength() const
{
    return secondaryOffset(int(m_timelineView->timelines().size()));
}

void TimelineContainer::updateGeometry()
{
    const int primary = int(std::ceil(primaryLength()));
    const QWidget* viewport = m_timelineView->viewport();
    if (m_timelineView->orientation() == Orientation::horizontal)
        resize(primary, std::max(secondaryLength(), viewport->height()));
    else
        resize(std::max(secondaryLength(), viewport->width()), primary);
}

double TimelineContainer::positionOf(double time) const
{
    const auto range = m_timelineView->representedRange();
    if (!range || range->duration() <= 0) return 0;
    return (time - range->startDate) / range->duration() * primaryLength();
}

double TimelineContainer::timeAt(const QPoint& position) const
{
    const auto range = m_timelineView->representedRange();
    if (!range) return 0;
    const double along =
        m_timelineView->orientation() == Orientation::horizontal ? position.x() : position.y();
    const double time = range->startDate + along / primaryLength() * range->duration();
    return std::clamp(time, range->startDate, range->endDate);
}

QRect TimelineContainer::spanRect(double start, double end, int offset, int length) const
{
    const int from = int(std::floor(positionOf(start)));
    const int to = std::max(from + 1, int(std::ceil(positionOf(end))));
    if (m_timelineView->orientation() == Orientation::horizontal)
        return QRect(from, offset, to - from, length);
    return QRect(offset, from, length, to - from);
}

QRect TimelineContainer::rectFor(const DateRangeHolder& range, int inTimelineAtIndex) const
{
    const auto& timelines = m_timelineView->timelines();
    if (inTimelineAtIndex < 0 || inTimelineAtIndex >= int(timelines.size())) return {};
    return spanRect(range.startDate, range.endDate, secondaryOffset(inTimelineAtIndex),
                    int(std::lround(timelines[size_t(inTimelineAtIndex)].dimensions.total())));
}

std::optional<QRect> TimelineContainer::rectFor(const DateRangeHolder& range) const
{
    const auto represented = m_timelineView->representedRange();
    if (!represented || range.endDate < represented->startDate || range.startDate > represented->endDate)
        return std::nullopt;
    const int across = m_timelineView->orientation() == Orientation::horizontal ? height() : width();
    return spanRect(range.startDate, range.endDate, 0, std::max(secondaryLength(), across));
}

QRect TimelineContainer::rectFor(const TimelineElement& element, int inTimelineAtIndex) const
{
    const auto& timelines = m_timelineView->timelines();
    if (inTimelineAtIndex < 0 || inTimelineAtIndex >= int(timelines.size())) return {};
    const auto& d = timelines[size_t(inTimelineAtIndex)].dimensions;
    const int offset = secondaryOffset(inTimelineAtIndex) +
                       int(std::lround(d.margin + element.row * (d.extent + d.spacing)));
    return spanRect(element.span.startDate, element.span.endDate, offset, int(std::lround(d.extent)));
}

QRect TimelineContainer::visibleRect() const
{
    return m_timelineView->viewport()->rect().translated(-pos()).intersected(rect());
}

QRect TimelineContainer::notObscuredArea() const
{
    return visibleRect().marginsRemoved(m_contentInsets);
}

void TimelineContainer::setContentInsets(const QMargins& insets)
{
    m_contentInsets = insets;
    update();
}

std::optional<DateRangeHolder> TimelineContainer::currentlyVisibleDateRange() const
{
    if (!m_timelineView->representedRange()) return std::nullopt;
    const QRect visible = notObscuredArea();
    const bool horizontal = m_timelineView->orientation() == Orientation::horizontal;
    return DateRangeHolder{timeAt(visible.topLeft()), timeAt(horizontal ? QPoint(visible.right() + 1, 0)
                                                                        : QPoint(0, visible.bottom() + 1))};
}

void TimelineContainer::scrollTo(const DateRangeHolder& range)
{
    const bool horizontal = m_timelineView->orientation() == Orientation::horizontal;
    QScrollBar* bar =
        horizontal ? m_timelineView->horizontalScrollBar() : m_timelineView->verticalScrollBar();
    m_timelineView->m_scrollingByCode = true;
    bar->setValue(int(std::lround(positionOf(range.startDate))) -
                  (horizontal ? m_contentInsets.left() : m_contentInsets.top()));
    m_timelineView->m_scrollingByCode = false;
}

void TimelineContainer::scrollRectToVisible(const QRect& rect)
{
    const QRect visible = visibleRect();
    const auto scroll = [](QScrollBar* bar, int start, int end, int visibleStart, int visibleEnd) {
        int delta = 0;
        if (end - start > visibleEnd - visibleStart || start < visibleStart)
            delta = start - visibleStart;
        else if (end > visibleEnd)
            delta = end - visibleEnd;
        if (delta != 0) bar->setValue(bar->value() + delta);
    };
    m_timelineView->m_scrollingByCode = true;
    scroll(m_timelineView->horizontalScrollBar(), rect.left(), rect.left() + rect.width(), visible.left(),
           visible.left() + visible.width());
    scroll(m_timelineView->verticalScrollBar(), rect.top(), rect.top() + rect.height(), visible.top(),
           visible.top() + visible.height());
    m_timelineView->m_scrollingByCode = false;
}

std::optional<std::pair<TimelineElement, int>> TimelineContainer::elementAt(const QPoint& position) const
{
    const auto& timelines = m_timelineView->timelines();
    for (int i = 0; i < int(timelines.size()); ++i)
        for (const TimelineElement& element : timelines[size_t(i)].elements)
            if (rectFor(element, i).contains(position)) return std::make_pair(element, i);
    return std::nullopt;
}

void TimelineContainer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(dirty, palette().base());
    const auto& timelines = m_timelineView->timelines();
    const QFontMetrics metrics(font());
    // Elements outside the dirty part of the day are skipped by time, before any
    // geometry is worked out.
    const bool horizontal = m_timelineView->orientation() == Orientation::horizontal;
    const double from = timeAt(dirty.topLeft() - QPoint(1, 1));
    const double to = timeAt(horizontal ? QPoint(dirty.right() + 2, 0) : QPoint(0, dirty.bottom() + 2));
    const QColor dimmedText = palette().color(QPalette::PlaceholderText);
    const QColor text(Qt::white);
    const int minimumTextWidth = metrics.averageCharWidth() * 3;
    std::optional<bool> penDimmed;
    for (int i = 0; i < int(timelines.size()); ++i) {
        const auto& elements = timelines[size_t(i)].elements;
        for (int e = 0; e < int(elements.size()); ++e) {
            const TimelineElement& element = elements[size_t(e)];
            if (element.span.endDate < from || element.span.startDate > to) continue;
            const QRect box = rectFor(element, i);
            if (!box.intersects(dirty)) continue;
            QColor color = colorFor(element.kind);
            if (element.dimmed) color.setAlphaF(0.3);
            painter.fillRect(box, color);
            // Titles are plain text: drawText never interprets markup.
            const QRect textBox = box.adjusted(3, 0, -3, 0);
            if (textBox.width() > minimumTextWidth && !element.title.isEmpty()) {
                if (penDimmed != element.dimmed) {
                    painter.setPen(element.dimmed ? dimmedText : text);
                    penDimmed = element.dimmed;
                }
                // Fitting a title is dearer than drawing it: kept per element and width.
                auto& elided = m_elidedTitles[qMakePair(i, e)];
                if (elided.first != textBox.width())
                    elided = qMakePair(textBox.width(),
                                       metrics.elidedText(element.title, Qt::ElideRight, textBox.width()));
                painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                                 elided.second);
            }
        }
    }
    const int length = std::max(secondaryLength(), 1);
    const auto band = [&](const DateRangeHolder& range) {
        return spanRect(range.startDate, range.endDate, 0, length);
    };
    QColor highlight = palette().color(QPalette::Highlight);
    highlight.setAlphaF(0.18);
    for (const DateRangeHolder& range : m_timelineView->highlightRanges())
        painter.fillRect(band(range), highlight);
    if (const auto selection = m_timelineView->selectionRange()) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlphaF(0.3);
        painter.fillRect(band(*selection), fill);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(band(*selection).adjusted(0, 0, -1, -1));
    }
    if (const auto range = m_timelineView->representedRange()) {
        const double now = m_timelineView->now();
        if (now >= range->startDate && now < range->endDate) {
            painter.setPen(QPen(QColor(0xef, 0x44, 0x44), 1));
            const int at = int(std::lround(positionOf(now)));
            if (m_timelineView->orientation() == Orientation::horizontal)
                painter.drawLine(at, 0, at, height());
            else
                painter.drawLine(0, at, width(), at);
        }
    }
}

void TimelineContainer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_pressPosition = event->position().toPoint();
    m_dragging = false;
}

void TimelineContainer::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (m_pressPosition && (event->buttons() & Qt::LeftButton)) {
        if (!m_dragging && (position - *m_pressPosition).manhattanLength() < kDragThreshold) return;
        m_dragging = true;
        const double a = timeAt(*m_pressPosition);
        const double b = timeAt(position);
        if (a != b) m_timelineView->controller()->didDrag({std::min(a, b), std::max(a, b)});
        return;
    }
    if (hasMouseTracking()) {
        if (const auto hit = elementAt(position))
            // Forced rich text over the escaped title, so markup in a title stays text.
            QToolTip::showText(event->globalPosition().toPoint(),
                               QStringLiteral("<p style='white-space:pre'>") +
                                   hit->first.title.toHtmlEscaped() + QStringLiteral("</p>"),
                               this);
        else
            QToolTip::hideText();
    }
}

void TimelineContainer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressPosition) return QWidget::mouseReleaseEvent(event);
    const QPoint position = event->position().toPoint();
    const bool wasDrag = m_dragging;
    m_pressPosition.reset();
    m_dragging = false;
    if (wasDrag) return;
    if (const auto hit = elementAt(position))
        m_timelineView->controller()->didClickElement(hit->first);
    else
        m_timelineView->controller()->didPickDate(timeAt(position));
}

void TimelineContainer::mouseDoubleClickEvent(QMouseEvent* event)
{
    const auto selection = m_timelineView->selectionRange();
    const double at = timeAt(event->position().toPoint());
    if (selection && at >= selection->startDate && at <= selection->endDate)
        m_timelineView->controller()->addTaskActivityForSelection(this);
}

void TimelineContainer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_timelineView->selectionRange()) {
            m_timelineView->controller()->addTaskActivityForSelection(this);
            return;
        }
        break;
    case Qt::Key_Escape:
        m_timelineView->controller()->clearSelection();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ZelmorUI

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_TimelineContainer.cpp"
