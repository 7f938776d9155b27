#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/ItemDurations.h"
#include "components/database/TaskActivity.h"
#include "components/ui/DateComponentGrouper.h"
#include "components/ui/GraphDataHolder.h"
#include "components/ui/WorkQueue.h"
#include "platform/rx/BasicOperators.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <QLocale>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

namespace ZelmorUI {

// Time and productivity of a date range per hour of the day and per weekday, and
// the time per project. Time entries count when the filter lets them through; the
// recorded activities under an entry then do not count a second time.
class TimeGroupedActivityList {
public:
    using Projects = std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder>;
    using AppActivities = std::shared_ptr<const std::vector<ZelmorDatabase::AppActivityWithStrings>>;
    using TaskActivities = std::shared_ptr<const std::vector<ZelmorDatabase::TaskActivity>>;
    using Holder = GraphDataHolder<DateComponentGrouper>;

    struct Input {
        ZelmorDatabase::DateRangeHolder dateRange;
        // The live projects, for their scores; none: every project scores 0.
        Projects projects;
        AppActivities filteredAppActivities;
        TaskActivities filteredTaskActivities;
        bool filterAllowsTaskActivities = true;
        int hourShift = 0;
        bool includeTaskActivitiesInProductivityScore = true;
        Qt::DayOfWeek firstWeekday = QLocale().firstDayOfWeek();
        QTimeZone timeZone = QTimeZone::systemTimeZone();
    };

    // A span of counted time, the project it counts for and, for recorded time, the
    // application (the id of the store's applications); none for a time entry.
    struct Span {
        double startDate = 0;
        double endDate = 0;
        std::optional<int64_t> projectID;
        std::optional<int64_t> applicationID;
    };

    struct Result {
        // Seconds per day of the range's days (per weekday: of that weekday's days).
        Holder timePerHourOfDay;
        Holder timePerDayOfWeek;
        Holder productivityPerHourOfDay;
        Holder productivityPerDayOfWeek;
        // Seconds per project, the unassigned seconds and the total, of the time that
        // counts towards the score (what the productivity tile reads).
        ZelmorDatabase::ItemDurations projectDurations{true};
    };

    static Result compute(const Input& input);

    // The spans that count as time, and those that count towards the score, cut to
    // the range.
    static std::vector<Span> timeSpans(const Input& input);
    static std::vector<Span> scoreSpans(const Input& input);

    // A project's stored score; none for unassigned time or a project not in the holder.
    static std::optional<double> projectScore(const Input& input, std::optional<int64_t> projectID);

    // Follows the streams: each new combination is computed on the queue, and only
    // the newest result is delivered, on the main thread. Called once, on the main
    // thread. The activity streams are the activity list's filtered ones: plain
    // lists, or holders whose effectiveElements() are the shown activities.
    template <typename AppActivityList, typename TaskActivityList>
    void prepare(const platform::rx::Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
                 const platform::rx::Observable<Projects>& projects,
                 const platform::rx::Observable<AppActivityList>& filteredAppActivities,
                 const platform::rx::Observable<TaskActivityList>& filteredTaskActivities,
                 const platform::rx::Observable<bool>& filterAllowsTaskActivities,
                 const platform::rx::Observable<qint64>& hourShift,
                 const platform::rx::Observable<bool>& includeTaskActivitiesInProductivityScore,
                 WorkQueue queueForLongRunningTasks)
    {
        prepareShared(
            dateRange, projects,
            filteredAppActivities.map(&shared<ZelmorDatabase::AppActivityWithStrings, AppActivityList>),
            filteredTaskActivities.map(&shared<ZelmorDatabase::TaskActivity, TaskActivityList>),
            filterAllowsTaskActivities, hourShift, includeTaskActivitiesInProductivityScore,
            std::move(queueForLongRunningTasks));
    }

    // The streams of a prepared list; asking before prepare is a programming error.
    platform::rx::Observable<Holder> timePerHourOfDay() const;
    platform::rx::Observable<Holder> timePerDayOfWeek() const;
    platform::rx::Observable<Holder> productivityPerHourOfDay() const;
    platform::rx::Observable<Holder> productivityPerDayOfWeek() const;
    platform::rx::Observable<ZelmorDatabase::ItemDurations> projectDurations() const;

    // The activities as the list reads them, for the list by time unit.
    platform::rx::Observable<AppActivities> filteredAppActivities() const;
    platform::rx::Observable<TaskActivities> filteredTaskActivities() const;

private:
    // One copy of the shown activities per value, shared by both lists.
    template <typename Element, typename List>
    static std::shared_ptr<const std::vector<Element>> shared(const List& list)
    {
        if constexpr (requires { list.effectiveElements(); })
            return std::make_shared<const std::vector<Element>>(list.effectiveElements());
        else
            return std::make_shared<const std::vector<Element>>(list);
    }

    void prepareShared(const platform::rx::Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
                       const platform::rx::Observable<Projects>& projects,
                       const platform::rx::Observable<AppActivities>& filteredAppActivities,
                       const platform::rx::Observable<TaskActivities>& filteredTaskActivities,
                       const platform::rx::Observable<bool>& filterAllowsTaskActivities,
                       const platform::rx::Observable<qint64>& hourShift,
                       const platform::rx::Observable<bool>& includeTaskActivitiesInProductivityScore,
                       WorkQueue queueForLongRunningTasks);

    struct Streams;
    const Streams& streams() const;

    std::shared_ptr<const Streams> m_streams;
};

// A preference's hour shift as the groupers take it.
int clampedHourShift(qint64 hourShift);

} // namespace ZelmorUI
