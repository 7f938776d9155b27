#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/ui/Orientation.h"
#include "components/ui/TimelineDataSource.h"

#include <QHash>
#include <QMargins>
#include <QPair>
#include <QWidget>

#include <optional>
#include <vector>

namespace ZelmorUI {

class TimelineView;

// The scrolled content of a timeline: the day along the primary axis (left to
// right or top to bottom), the timelines of the data source across it.
class TimelineContainer : public QWidget {
    Q_OBJECT

public:
    explicit TimelineContainer(TimelineView* timelineView);

    // Where a span lies in the timeline at the index, across all its rows; for an
    // element of that timeline, in its row. In this widget's coordinates.
    QRect rectFor(const ZelmorDatabase::DateRangeHolder& range, int inTimelineAtIndex) const;
    QRect rectFor(const TimelineElement& element, int inTimelineAtIndex) const;
    // Where a span lies across all timelines; none before the timeline has a range
    // or for a span outside it.
    std::optional<QRect> rectFor(const ZelmorDatabase::DateRangeHolder& range) const;

    // The part of the day in view; none before the timeline has a range.
    std::optional<ZelmorDatabase::DateRangeHolder> currentlyVisibleDateRange() const;
    // The visible rectangle and the part of it no inset covers.
    QRect visibleRect() const;
    QRect notObscuredArea() const;
    QMargins contentInsets() const { return m_contentInsets; }
    void setContentInsets(const QMargins& insets);

    // Brings the span into view, at the start of the visible area.
    void scrollTo(const ZelmorDatabase::DateRangeHolder& range);
    // Scrolls as little as needed to show the rectangle (this widget's
    // coordinates); where it is larger than the view, its start is shown.
    void scrollRectToVisible(const QRect& rect);

    // Time at a position along the primary axis and back.
    double timeAt(const QPoint& position) const;
    double positionOf(double time) const;
    // The element under a position, with the index of its timeline.
    std::optional<std::pair<TimelineElement, int>> elementAt(const QPoint& position) const;

    // Length of the whole day along the primary axis, in points.
    double primaryLength() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TimelineView;
    int secondaryOffset(int timelineIndex) const;
    int secondaryLength() const;
    QRect spanRect(double start, double end, int offset, int length) const;
    void updateGeometry();

    TimelineView* m_timelineView;
    QMargins m_contentInsets;
    mutable QHash<QPair<int, int>, QPair<int, QString>>
        m_elidedTitles; // (timeline, element) -> (width, text)
    std::optional<QPoint> m_pressPosition;
    bool m_dragging = false;
};

} // namespace ZelmorUI
