#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/ApplicationsHolder.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Predicate.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityPredicate.h"
#include "components/ui/FilteredTimelineHolder.h"
#include "components/ui/TimelineHolder.h"

#include "platform/rx/Rx.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {
class OperationQueue;
}

namespace ZelmorUI {

// Narrows the range's activities and time entries to what the lists show: the
// search text, the selected filter and the selected projects (all of them at once),
// then the span selected on the timeline. Computed on the queue, delivered on the
// main thread, an older computation's result never after a newer one's. Made and
// used on the main thread; the streams exist from the start and deliver once the
// view model is prepared.
class ActivityListViewModel {
public:
    using AppActivities = TimelineHolder<ZelmorDatabase::AppActivityWithStrings>;
    using TaskActivities = TimelineHolder<ZelmorDatabase::TaskActivity>;
    using FilteredAppActivities = FilteredTimelineHolder<ZelmorDatabase::AppActivityWithStrings>;
    using FilteredTaskActivities = FilteredTimelineHolder<ZelmorDatabase::TaskActivity>;

    // The search rule: every word-for-word occurrence of the text (trimmed; never a
    // pattern), ignoring case and accents, in the application's identifier or name,
    // the window or document title, or the path or address; for a time entry in its
    // title or notes. An empty text matches everything.
    class SearchQuery {
    public:
        explicit SearchQuery(const std::optional<QString>& text);
        bool isEmpty() const { return !m_compiled; }
        // `application` is the store's row of the activity's application, when known.
        bool matches(const ZelmorDatabase::AppActivity& activity,
                     const ZelmorDatabase::Application* application = nullptr) const;
        bool matches(const ZelmorDatabase::AppActivityWithStrings& activity) const;
        bool matches(const ZelmorDatabase::TaskActivity& entry) const;

    private:
        QString m_folded;
        std::shared_ptr<const ZelmorDatabase::CompiledPredicate> m_compiled;
    };

    ActivityListViewModel();
    ~ActivityListViewModel();
    ActivityListViewModel(const ActivityListViewModel&) = delete;
    ActivityListViewModel& operator=(const ActivityListViewModel&) = delete;

    // Called once. Without a queue the work runs at once on the main thread.
    void prepare(platform::rx::Driver<AppActivities> normalAppActivities,
                 platform::rx::Driver<TaskActivities> normalTaskActivities,
                 platform::rx::Driver<std::shared_ptr<const ZelmorDatabase::ApplicationsHolder>> applications,
                 platform::rx::Driver<std::optional<QString>> searchQuery,
                 platform::rx::Driver<std::optional<ActivityPredicate>> predicateForSelectedFilters,
                 platform::rx::Driver<std::optional<ActivityPredicate>> predicateForSelectedProjects,
                 platform::OperationQueue* queueForLongRunningTasks);
    // The span selected on the timeline (none: no selection) narrows the lists to
    // what overlaps it. Until called, nothing is narrowed by time.
    void prepareTimeFilter(platform::rx::Driver<std::optional<ZelmorDatabase::DateRangeHolder>> timeFilter,
                           platform::OperationQueue* queueForLongRunningTasks);

    bool isPrepared() const;

    platform::rx::Observable<FilteredAppActivities> filteredAppActivities() const;
    platform::rx::Observable<FilteredTaskActivities> filteredTaskActivities() const;
    // Whether the selected filter lets time entries through (no filter: true).
    platform::rx::Observable<bool> filterAllowsTaskActivities() const;

    // The narrowing itself, on any thread (benchmarks and tests call it).
    struct Criteria {
        std::optional<QString> searchQuery;
        std::optional<ActivityPredicate> filter;
        std::optional<ActivityPredicate> projects;
        std::shared_ptr<const ZelmorDatabase::ApplicationsHolder> applications;
    };
    static AppActivities filter(const AppActivities& activities, const Criteria& criteria);
    static TaskActivities filter(const TaskActivities& entries, const Criteria& criteria);
    static bool filterAllowsTaskActivities(const Criteria& criteria);

private:
    struct State;
    std::shared_ptr<State> m_state;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
