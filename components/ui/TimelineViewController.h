#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/ui/Orientation.h"
#include "components/ui/TimelineDataSource.h"

#include "platform/rx/Rx.h"
#include "platform/ui/Responder.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

class TimelineView;

class ProjectGuesser {
public:
    virtual ~ProjectGuesser() = default;
    // The project a new time entry over the span most likely belongs to.
    virtual std::optional<int64_t> guessProject(const ZelmorDatabase::DateRangeHolder& range) = 0;
};

class TimelineViewControllerDelegate : public ProjectGuesser {
public:
    // A click on empty space picked this moment (reference seconds).
    virtual void timelineDidPickDate(double date) = 0;
    // The timelines need another height (horizontal) or width (vertical).
    virtual void timelineDimensionsDidChange() = 0;
};

// The timeline of one day: builds its view from the data source's complete
// timeline, turns clicks and drags into selections, and sends addTaskActivity: up
// the responder chain for a double-click or Return on a selection.
class TimelineViewController : public QObject, public platform::ui::Responder {
    Q_OBJECT

public:
    explicit TimelineViewController(QObject* parent = nullptr);
    ~TimelineViewController() override;

    // The strip above the timeline, an advertisement strip sized by the content
    // view, then the timeline.
    QWidget* view() const { return m_view; }
    TimelineView* timelineView() const { return m_timelineView; }
    QWidget* integrationsAdvertisementView() const { return m_advertisement; }
    void setIntegrationsAdvertisementViewHeight(int height);

    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 TimelineDataSource* dataSource,
                 const platform::rx::Driver<ZelmorDatabase::DateRangeHolder>& dateRange);

    Orientation orientation() const;
    void setOrientation(Orientation orientation);

    TimelineViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(TimelineViewControllerDelegate* delegate) { m_delegate = delegate; }

    // A click selected an element: its span. Escape sends none.
    const platform::rx::PublishSubject<std::optional<ZelmorDatabase::DateRangeHolder>>&
    singleEventTimelineViewSelectionRange() const
    {
        return m_singleEventSelection;
    }
    // A drag: the span so far, on every move.
    const platform::rx::PublishSubject<std::optional<ZelmorDatabase::DateRangeHolder>>&
    continuousTimelineViewSelectionRange() const
    {
        return m_continuousSelection;
    }

    // The span to scroll back to once the timeline is rebuilt (an orientation switch).
    std::optional<ZelmorDatabase::DateRangeHolder> lastVisibleTimelineDateRange() const
    {
        return m_lastVisible;
    }
    void setLastVisibleTimelineDateRange(const std::optional<ZelmorDatabase::DateRangeHolder>& range)
    {
        m_lastVisible = range;
    }

    // Details of the element under the pointer.
    bool timelineHoverEnabled() const { return m_hoverEnabled; }
    void setTimelineHoverEnabled(bool enabled);

    // The span of the time entry being created in an editor shows as the selection.
    void setNewTaskActivityEditorRange(const std::optional<ZelmorDatabase::DateRangeHolder>& range);

    // From the timeline's own view.
    void didClickElement(const TimelineElement& element);
    void didDrag(const ZelmorDatabase::DateRangeHolder& range);
    void didPickDate(double date);
    void clearSelection();
    void addTaskActivityForSelection(QObject* sender);

private:
    void apply(const std::optional<TimelineDataSource::CompleteTimeline>& complete);

    QPointer<QWidget> m_view;
    QWidget* m_advertisement = nullptr;
    TimelineView* m_timelineView = nullptr;
    TimelineDataSource* m_dataSource = nullptr;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    TimelineViewControllerDelegate* m_delegate = nullptr;
    platform::rx::PublishSubject<std::optional<ZelmorDatabase::DateRangeHolder>> m_singleEventSelection;
    platform::rx::PublishSubject<std::optional<ZelmorDatabase::DateRangeHolder>> m_continuousSelection;
    std::optional<ZelmorDatabase::DateRangeHolder> m_lastVisible;
    std::vector<TimelineDataSource::DimensionConfiguration> m_dimensions;
    bool m_hoverEnabled = false;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
