#pragma once

#include "components/database/AppActivity.h"
#include "components/database/DateRange.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityType.h"
#include "components/ui/ReportColumnGrouping.h"
#include "components/ui/ReportColumnSortDescriptor.h"
#include "components/ui/ReportContext.h"
#include "components/ui/ReportRowDescriptorWithHash.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ZelmorUI {

// The rows of the column report: activities and time entries grouped by the
// grouping's columns (see ReportColumnGrouping), their counted seconds summed, and
// ordered by the sort descriptors, first one first. Rows that every descriptor ranks
// the same keep the order in which their groups first appear in time.
class ColumnReport {
public:
    // One activity or time entry of a row.
    struct Member {
        ActivityType type = ActivityType::applicationActivity;
        int64_t id = 0;
        bool operator==(const Member&) const = default;
    };

    struct Row {
        ReportRowDescriptorWithHash descriptor;
        // Seconds counted: a time entry's span; an activity's span less what time
        // entries of the report cover of it.
        double duration = 0;
        // The members' spans, ascending, overlapping or touching ones joined.
        std::vector<ZelmorDatabase::DateRange> dateRanges;
        // In time order.
        std::vector<Member> members;
    };

    // `now`: where running time entries end, in reference seconds. With `within`,
    // only the time inside that span counts. `isCancelled` is asked between steps; a
    // cancelled computation answers no rows.
    static std::vector<Row> rows(const ReportColumnGrouping& grouping, const ReportContext& context,
                                 const std::vector<ZelmorDatabase::AppActivity>& appActivities,
                                 const std::vector<ZelmorDatabase::TaskActivity>& taskActivities,
                                 const std::vector<ReportColumnSortDescriptor>& sortDescriptors, double now,
                                 const std::optional<ZelmorDatabase::DateRange>& within = std::nullopt,
                                 const std::function<bool()>& isCancelled = {});

    // The title an activity has in the report: its window's title, else its
    // document's, else its application's name; only the application for a private window.
    static QString title(const ZelmorDatabase::AppActivity& activity);

    // Orders rows by the descriptors (a strict order, stable for ties).
    static void sort(std::vector<Row>& rows, const std::vector<ReportColumnSortDescriptor>& sortDescriptors,
                     const ReportContext& context);
};

} // namespace ZelmorUI
