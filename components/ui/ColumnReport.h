#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportColumnSortDescriptor.h"
#include "components/ui/ReportContext.h"
#include "components/ui/ReportRow.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ZelmorUI {

// The rows of the column report: activities and time entries grouped by the
// report's columns (see ReportColumnGrouping), their counted seconds summed, and
// ordered by its sort descriptors, first one first. Rows that every descriptor ranks
// the same keep the order in which they begin.
//
// Counted seconds: a time entry's span (a running one up to now); an activity's
// span less what the report's time entries cover of it, so no second counts twice.
class ColumnReport {
public:
    using Rows = std::vector<std::shared_ptr<const ReportRow>>;

    // `now`: where running time entries end, in reference seconds. With `within`,
    // only the time inside that span counts. `isCancelled` is asked between steps; a
    // cancelled computation answers no rows.
    using AppActivities = std::shared_ptr<const std::vector<ZelmorDatabase::AppActivityWithStrings>>;
    using TaskActivities = std::shared_ptr<const std::vector<ZelmorDatabase::TaskActivity>>;

    static Rows rows(const std::shared_ptr<const ReportColumnGroupingWithContext>& report,
                     const AppActivities& appActivities, const TaskActivities& taskActivities, double now,
                     const std::optional<ZelmorDatabase::DateRangeHolder>& within = std::nullopt,
                     const std::function<bool()>& isCancelled = {});

    // The title an activity has in the report: its window's title, else its
    // document's, else its application's name; only the application for a private window.
    static QString title(const ZelmorDatabase::AppActivityWithStrings& activity);

    // Orders rows by the descriptors (a strict order, stable for ties).
    static void sort(Rows& rows, const std::vector<ReportColumnSortDescriptor>& sortDescriptors,
                     const ReportContext& context);

private:
    // With `groupOfRow`, rows of one group (the same values but for the time span)
    // share their texts, so each group's texts are looked at once.
    static void sortRows(Rows& rows, const std::vector<ReportColumnSortDescriptor>& sortDescriptors,
                         const ReportContext& context, const size_t* groupOfRow);
};

} // namespace ZelmorUI
