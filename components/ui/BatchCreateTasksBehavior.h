#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/SortedArray.h"
#include "components/database/TaskActivity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// A time entry the batch creation offers to make.
struct TaskActivityProposal {
    ZelmorDatabase::DateRangeHolder range;
    std::optional<int64_t> projectID;
    QString title;
    bool operator==(const TaskActivityProposal&) const = default;
};

using SortedAppActivities = ZelmorDatabase::SortedArray<ZelmorDatabase::AppActivityWithStrings>;

// Makes time entries from the activities of a range: the sheet's preview and
// the entries written share one proposal rule.
class BatchCreateTasksBehavior {
public:
    // Activities less than this far apart make one entry.
    static constexpr double kMaximumGap = 5 * 60;
    // Shorter pieces (what time entries leave uncovered, mostly) make no entry.
    static constexpr double kMinimumDuration = 60;

    // The activities (sorted by start) within the range, neighbours merged; the
    // spans the existing entries cover are left out (a running entry covers up
    // to the range's end). Each proposal takes the suggested project, else the
    // project most of its activities' time went to; its title is the
    // application that took most of its time.
    static std::vector<TaskActivityProposal>
    proposals(const SortedAppActivities& sortedActivities,
              const std::vector<ZelmorDatabase::TaskActivity>& existingEntries,
              const ZelmorDatabase::DateRangeHolder& range, std::optional<int64_t> suggestedProjectID);

    // Writes the proposals as time entries of this device in one transaction;
    // false (with the store's error presented) when nothing was written.
    static bool write(ZelmorDatabase::PotentiallyMutableDatabase& db,
                      const std::vector<TaskActivityProposal>& proposals);
};

} // namespace ZelmorUI
