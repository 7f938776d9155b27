#include "components/ui/TimelineView.h"

#include "components/database/ReferenceDate.h"
#include "components/ui/TimelineContainer.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;

const std::vector<double>& TimelineView::zoomSteps()
{
    static const std::vector<double> steps{1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24};
    return steps;
}

TimelineView::TimelineView(TimelineViewController* controller, QWidget* parent)
    : QScrollArea(parent), m_controller(controller), m_container(new TimelineContainer(this))
{
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setWidget(m_container);
    setOrientation(Orientation::horizontal);
    // Today moves on: the now line is redrawn and kept in view every minute.
    auto* minute = new QTimer(this);
    minute->setInterval(std::chrono::minutes(1));
    connect(minute, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        followNow();
        m_container->update();
    });
    minute->start();
}

void TimelineView::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
    const bool horizontal = orientation == Orientation::horizontal;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_container->updateGeometry();
    m_primaryDimension.accept(m_container->primaryLength());
}

void TimelineView::setRepresentedRange(const std::optional<DateRangeHolder>& range)
{
    if (range == m_representedRange) return;
    m_representedRange = range;
    m_userHasScrolledManually = false;
    if (m_selectionRange && (!range || m_selectionRange->endDate <= range->startDate ||
                             m_selectionRange->startDate >= range->endDate))
        m_selectionRange.reset();
    m_container->update();
}

void TimelineView::setTimelines(std::vector<TimelineDataSource::Timeline> timelines)
{
    m_timelines = std::move(timelines);
    m_container->m_elidedTitles.clear();
    m_container->updateGeometry();
    m_container->update();
}

void TimelineView::setHighlightRanges(std::vector<DateRangeHolder> ranges)
{
    m_highlightRanges = std::move(ranges);
    m_container->update();
}

void TimelineView::setSelectionRange(const std::optional<DateRangeHolder>& range)
{
    m_selectionRange = range;
    m_container->update();
}

double TimelineView::now() const
{
    return m_now ? m_now() : ZelmorDatabase::referenceSecondsNow();
}

void TimelineView::hasBecomeVisible()
{
    m_container->updateGeometry();
    followNow();
}

void TimelineView::followNow()
{
    if (m_userHasScrolledManually || !m_representedRange) return;
    const double current = now();
    if (current < m_representedRange->startDate || current >= m_representedRange->endDate) return;
    // Now a third of the view from its end, so the next hours are in sight.
    const QScrollBar* bar = primaryScrollBar();
    const int visible = m_orientation == Orientation::horizontal ? viewport()->width() : viewport()->height();
    m_scrollingByCode = true;
    primaryScrollBar()->setValue(
        std::clamp(int(m_container->positionOf(current) - visible * 2 / 3), bar->minimum(), bar->maximum()));
    m_scrollingByCode = false;
}

bool TimelineView::needsPrimaryScroller() const
{
    const int visible = m_orientation == Orientation::horizontal ? viewport()->width() : viewport()->height();
    return m_container->primaryLength() > visible + 0.5;
}

bool TimelineView::zoomInAvailable() const
{
    return m_zoomStep + 1 < int(zoomSteps().size());
}
bool TimelineView::zoomOutAvailable() const
{
    return m_zoomStep > 0;
}

void TimelineView::zoomIn(QObject*)
{
    if (zoomInAvailable()) applyZoom(m_zoomStep + 1);
}

void TimelineView::zoomOut(QObject*)
{
    if (zoomOutAvailable()) applyZoom(m_zoomStep - 1);
}

void TimelineView::applyZoom(int step)
{
    // Keep the moment in the middle of the view where it is.
    const QRect visible = m_container->visibleRect();
    const double centre = m_container->timeAt(visible.center());
    m_zoomStep = step;
    m_container->updateGeometry();
    const int half =
        (m_orientation == Orientation::horizontal ? viewport()->width() : viewport()->height()) / 2;
    m_scrollingByCode = true;
    primaryScrollBar()->setValue(int(m_container->positionOf(centre)) - half);
    m_scrollingByCode = false;
    m_primaryDimension.accept(m_container->primaryLength());
}

QScrollBar* TimelineView::primaryScrollBar() const
{
    return m_orientation == Orientation::horizontal ? horizontalScrollBar() : verticalScrollBar();
}

void TimelineView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    m_container->updateGeometry();
    m_primaryDimension.accept(m_container->primaryLength());
}

void TimelineView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn(this);
        else if (event->angleDelta().y() < 0)
            zoomOut(this);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void TimelineView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (!m_scrollingByCode) m_userHasScrolledManually = true;
}

} // namespace ZelmorUI

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_TimelineView.cpp"
