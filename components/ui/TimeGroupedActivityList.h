#pragma once

#include "components/database/AppActivity.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Project.h"
#include "components/database/TaskActivity.h"
#include "components/ui/DateComponentGrouper.h"
#include "components/ui/GraphDataHolder.h"

#include <QHash>
#include <QTimeZone>

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ZelmorUI {

// Time and productivity of a date range per hour of the day and per weekday, and
// the time per project. Time entries count when the filter lets them through; the
// recorded activities under an entry then do not count a second time.
class TimeGroupedActivityList {
public:
    struct Input {
        ZelmorDatabase::DateRangeHolder dateRange;
        // The live projects by id, for their scores.
        std::unordered_map<int64_t, ZelmorDatabase::Project> projects;
        std::vector<ZelmorDatabase::AppActivity> filteredAppActivities;
        std::vector<ZelmorDatabase::TaskActivity> filteredTaskActivities;
        bool filterAllowsTaskActivities = true;
        int hourShift = 0;
        bool includeTaskActivitiesInProductivityScore = true;
        Qt::DayOfWeek firstWeekday = Qt::Monday;
        QTimeZone timeZone = QTimeZone::systemTimeZone();
    };

    // A span of counted time and the project it counts for.
    struct Span {
        double startDate = 0;
        double endDate = 0;
        std::optional<int64_t> projectID;
        // The recorded application, where an id table was given; none for an entry.
        std::optional<uint32_t> applicationID;
    };

    struct Result {
        // Seconds per day of the range's days (per weekday: of that weekday's days).
        GraphDataHolder<DateComponentGrouper> timePerHourOfDay;
        GraphDataHolder<DateComponentGrouper> timePerDayOfWeek;
        GraphDataHolder<DateComponentGrouper> productivityPerHourOfDay;
        GraphDataHolder<DateComponentGrouper> productivityPerDayOfWeek;
        // Seconds per project; none: the unassigned time.
        std::map<std::optional<int64_t>, double> projectDurations;
    };

    static Result compute(const Input& input);

    // The spans that count as time, and those that count towards the score, cut to
    // the range. With `applicationIDs` (by bundle identifier) the recorded spans
    // carry their application.
    static std::vector<Span> timeSpans(const Input& input,
                                       const QHash<QString, uint32_t>* applicationIDs = nullptr);
    static std::vector<Span> scoreSpans(const Input& input);

    // A project's score; none for unassigned time or a project not in the map.
    static std::optional<double> projectScore(const Input& input, std::optional<int64_t> projectID);
};

} // namespace ZelmorUI
