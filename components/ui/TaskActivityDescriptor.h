#pragma once

#include "components/database/DatabaseMutator.h"
#include "components/database/TaskActivity.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ZelmorUI {

// A time entry to create, as an editor or the call detector describes it.
struct TaskActivityDescriptor {
    using ProvenanceMetadata = ZelmorDatabase::TaskActivity::ProvenanceMetadata;

    double startDate = 0; // reference seconds
    double endDate = 0;
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<int64_t> projectID;
    ProvenanceMetadata provenanceMetadata;
};

// The shortest entry createTaskActivity makes when asked to prevent too short ones.
constexpr double kMinimumTaskActivityDuration = 60;

// Creates the entry inside a mutation, on this computer's device. An end before
// the start is refused (StoreError). With preventTooShortDurations, an entry
// shorter than a minute is stretched to one minute from its start, so that a
// call that barely registered still leaves an entry one can see and edit.
ZelmorDatabase::TaskActivity createTaskActivity(ZelmorDatabase::DatabaseMutator& mutator,
                                                const TaskActivityDescriptor& descriptor,
                                                bool preventTooShortDurations);

// Writes the descriptor's values over an existing entry, found again by its id
// inside the mutation: an entry deleted meanwhile is refused (StoreError), never
// written back. With ignoreEndDate the entry keeps its end (a running one keeps
// running). An end before the start is refused.
void updateExistingTaskActivity(ZelmorDatabase::DatabaseMutator& mutator,
                                const TaskActivityDescriptor& descriptor,
                                const ZelmorDatabase::TaskActivity& taskActivity, bool ignoreEndDate);

} // namespace ZelmorUI
