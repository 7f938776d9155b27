#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Project.h"
#include "components/database/SortedArray.h"
#include "components/database/TaskActivity.h"
#include "components/ui/WorkQueue.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace platform::ui {
class ViewController;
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

    // Works out the proposals on the queue (with the range's time entries read
    // there), then, on the main thread, writes them at once (createImmediately) or
    // shows them in a sheet on the hosting controller, where the user picks the
    // projects and confirms. Without a sheet host (gone meanwhile) the sheet is
    // not shown.
    static void createTasks(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                            SortedAppActivities fromAppActivities,
                            const ZelmorDatabase::DateRangeHolder& forDateRange,
                            const std::optional<ZelmorDatabase::Project>& suggestedProject,
                            bool createImmediately, const WorkQueue& queueForLongRunningTasks,
                            platform::ui::ViewController* sheetHostingViewController);
};

} // namespace ZelmorUI
