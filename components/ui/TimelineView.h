#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/ui/Orientation.h"
#include "components/ui/TimelineDataSource.h"

#include "platform/rx/Rx.h"

#include <QScrollArea>

#include <optional>
#include <vector>

namespace ZelmorUI {

class TimelineContainer;
class TimelineViewController;

// A day's timelines in a scroll area, zoomable over fixed steps. Shows the
// highlighted spans (the rows selected in the lists) and the selection.
class TimelineView : public QScrollArea {
    Q_OBJECT

public:
    // How many visible lengths a whole day takes at each zoom step.
    static const std::vector<double>& zoomSteps();

    explicit TimelineView(TimelineViewController* controller, QWidget* parent = nullptr);

    TimelineContainer* timelineContainer() const { return m_container; }
    TimelineViewController* controller() const { return m_controller; }

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);

    std::optional<ZelmorDatabase::DateRangeHolder> representedRange() const { return m_representedRange; }
    void setRepresentedRange(const std::optional<ZelmorDatabase::DateRangeHolder>& range);
    const std::vector<TimelineDataSource::Timeline>& timelines() const { return m_timelines; }
    void setTimelines(std::vector<TimelineDataSource::Timeline> timelines);

    std::vector<ZelmorDatabase::DateRangeHolder> highlightRanges() const { return m_highlightRanges; }
    void setHighlightRanges(std::vector<ZelmorDatabase::DateRangeHolder> ranges);
    std::optional<ZelmorDatabase::DateRangeHolder> selectionRange() const { return m_selectionRange; }
    void setSelectionRange(const std::optional<ZelmorDatabase::DateRangeHolder>& range);

    // The view was hidden and shows again: the day follows now unless the user has
    // scrolled.
    void hasBecomeVisible();
    // The content is longer than the view along the time axis.
    bool needsPrimaryScroller() const;
    bool userHasScrolledManually() const { return m_userHasScrolledManually; }
    // Set when something the user asked for moved the day (an editor's popover):
    // the day then no longer follows now.
    void setUserHasScrolledManually(bool scrolled) { m_userHasScrolledManually = scrolled; }

    int zoomStep() const { return m_zoomStep; }
    bool zoomInAvailable() const;
    bool zoomOutAvailable() const;
    void zoomIn(QObject* sender = nullptr);
    void zoomOut(QObject* sender = nullptr);

    // The length of the whole day along the time axis, in points, after each change.
    platform::rx::Observable<double> effectivePrimaryDimensionHasChanged() const
    {
        return m_primaryDimension.asObservable();
    }

    // Now, for "today follows now" (tests set it).
    void setNow(std::function<double()> now) { m_now = std::move(now); }
    double now() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TimelineContainer;
    void applyZoom(int step);
    void followNow();
    QScrollBar* primaryScrollBar() const;

    TimelineViewController* m_controller;
    TimelineContainer* m_container;
    Orientation m_orientation = Orientation::horizontal;
    std::optional<ZelmorDatabase::DateRangeHolder> m_representedRange;
    std::vector<TimelineDataSource::Timeline> m_timelines;
    std::vector<ZelmorDatabase::DateRangeHolder> m_highlightRanges;
    std::optional<ZelmorDatabase::DateRangeHolder> m_selectionRange;
    int m_zoomStep = 0;
    bool m_userHasScrolledManually = false;
    bool m_scrollingByCode = false;
    platform::rx::BehaviorRelay<double> m_primaryDimension{0};
    std::function<double()> m_now;
};

} // namespace ZelmorUI
