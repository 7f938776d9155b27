#pragma once

#include "components/database/AppActivity.h"
#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityPredicate.h"
#include "components/ui/Orientation.h"
#include "components/ui/TimelineElement.h"
#include "components/ui/TimelineEventAligner.h"
#include "components/ui/TimelineHolder.h"

#include "platform/rx/Rx.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class OperationQueue;
}

namespace ZelmorUI {

// Computes what the timeline of a day draws: one timeline (a band of rows) for
// each kind of element that is available, laid out for the orientation and width
// the timeline has. Works on the queue it is given and only while the timeline is
// shown; delivers on the main thread.
class TimelineDataSource {
public:
    enum class TimelineKind { taskActivities, appActivities, calendarEvents, integrationEvents };

    // The size of one timeline across the time axis: rows of an extent with a
    // spacing between them and a margin at both ends.
    struct DimensionConfiguration {
        int rows = 1;
        double extent = 0;
        double margin = 0;
        double spacing = 0;

        double total() const { return (rows - 1) * (extent + spacing) + extent + 2 * margin; }
        bool operator==(const DimensionConfiguration&) const = default;
    };

    struct Timeline {
        TimelineKind kind = TimelineKind::appActivities;
        DimensionConfiguration dimensions;
        std::vector<TimelineElement> elements;
        bool operator==(const Timeline&) const = default;
    };

    // The timelines of a range, and the range and orientation they were built for.
    // While the timeline is not shown the relay holds the light form: range and
    // orientation only, telling that the range has activities.
    struct CompleteTimeline {
        ZelmorDatabase::DateRangeHolder dateRange;
        Orientation orientation = Orientation::horizontal;
        std::vector<Timeline> timelines;
        bool isLight = false;
        bool operator==(const CompleteTimeline&) const = default;
    };

    // What the data source reads: the window's range and the unfiltered activity
    // list's activities and time entries of it.
    struct Inputs {
        platform::rx::Driver<ZelmorDatabase::DateRangeHolder> dateRange;
        platform::rx::Driver<TimelineHolder<ZelmorDatabase::AppActivityWithStrings>> normalAppActivities;
        platform::rx::Driver<TimelineHolder<ZelmorDatabase::TaskActivity>> normalTaskActivities;
        std::shared_ptr<const CalendarEventSource> calendarEventSource;
        platform::rx::Driver<std::vector<IntegrationEvent>> integrationEvents;
        platform::rx::Driver<Orientation> timelineOrientation;
        platform::rx::Driver<bool> timelineIsActive;
        platform::rx::Driver<bool> layoutSupportsTimeline;
        platform::rx::Driver<bool> tasksAreAvailable;
        platform::rx::Driver<bool> calendarsAreAvailable;
        platform::rx::Driver<bool> integrationsAreAvailable;
        // What the lists leave out is drawn dimmed: the search (the lists' rule),
        // the selected filter and the selected projects (none: nothing selected).
        platform::rx::Driver<std::optional<QString>> searchQuery;
        platform::rx::Driver<std::optional<ActivityPredicate>> predicateForSelectedFilters;
        platform::rx::Driver<std::optional<ActivityPredicate>> predicateForSelectedProjects;
        // The length, in points, the timeline gives a whole day at the current zoom.
        platform::rx::Driver<double> effectivePrimaryDimension;
        platform::rx::Driver<TimelineEventAligner::WidthRecommendation> verticalTimelineWidthRecommendation;
        platform::OperationQueue* queueForLongRunningTasks = nullptr;
    };

    // Row sizes per orientation, in points.
    static constexpr double kHorizontalRowExtent = 22;
    static constexpr double kVerticalMinimumRowExtent = 48;
    static constexpr double kMargin = 4;
    static constexpr double kSpacing = 2;
    // A pick closer than this many points to an element selects it.
    static constexpr double kPickDistanceInPoints = 8;

    TimelineDataSource();
    ~TimelineDataSource();
    TimelineDataSource(const TimelineDataSource&) = delete;
    TimelineDataSource& operator=(const TimelineDataSource&) = delete;

    void prepare(Inputs inputs);

    int numberOfTimelines() const;
    DimensionConfiguration dimensionConfigurationForTimelineAtIndex(int index) const;
    const Timeline* timelineAtIndex(int index) const;

    const platform::rx::BehaviorRelay<std::optional<CompleteTimeline>>& completeTimeline() const
    {
        return m_completeTimeline;
    }
    // The application activities of the complete timeline, in order of their start.
    std::vector<ZelmorDatabase::AppActivity> allAppActivitiesMergedTimeline() const;
    // How far, in seconds, a picked moment may lie from an item to select it: a few
    // points' worth of time at the current zoom.
    double maximumDistanceForClosestItem() const;

    // Time entries about to be created (the batch-creation sheet's preview), drawn
    // with the time entries until the stream sends an empty list.
    void connectBatchCreateTaskPreviewObservable(
        const platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>& previews);

    // The pure computation, on any thread (benchmarks and tests call it directly).
    struct Snapshot {
        ZelmorDatabase::DateRangeHolder dateRange;
        std::vector<ZelmorDatabase::AppActivity> appActivities;
        std::vector<ZelmorDatabase::TaskActivity> taskActivities;
        std::vector<CalendarEvent> calendarEvents;
        std::vector<IntegrationEvent> integrationEvents;
        std::vector<ZelmorDatabase::DateRangeHolder> plannedTaskActivities;
        Orientation orientation = Orientation::horizontal;
        bool tasksAreAvailable = true;
        bool calendarsAreAvailable = true;
        bool integrationsAreAvailable = true;
        std::optional<QString> searchQuery;
        std::optional<ActivityPredicate> filter;
        std::optional<ActivityPredicate> projects;
        TimelineEventAligner::WidthRecommendation widthRecommendation;
    };
    static CompleteTimeline build(const Snapshot& snapshot);

private:
    struct State;
    void update();
    void deliver(int generation, CompleteTimeline timeline, std::vector<ZelmorDatabase::AppActivity> merged);

    std::shared_ptr<State> m_state;
    platform::rx::BehaviorRelay<std::optional<CompleteTimeline>> m_completeTimeline{std::nullopt};
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
