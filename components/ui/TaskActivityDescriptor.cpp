#include "components/ui/TaskActivityDescriptor.h"

#include "components/database/StoreError.h"

namespace ZelmorUI {

ZelmorDatabase::TaskActivity createTaskActivity(ZelmorDatabase::DatabaseMutator& mutator,
                                                const TaskActivityDescriptor& descriptor,
                                                bool preventTooShortDurations)
{
    if (!(descriptor.endDate >= descriptor.startDate))
        throw ZelmorDatabase::StoreError::invalidValue(QStringLiteral("a time entry ends before it starts"));

    ZelmorDatabase::TaskActivity entry;
    entry.startDate = descriptor.startDate;
    entry.endDate = descriptor.endDate;
    if (preventTooShortDurations && descriptor.endDate - descriptor.startDate < kMinimumTaskActivityDuration)
        entry.endDate = descriptor.startDate + kMinimumTaskActivityDuration;
    entry.title = descriptor.title;
    entry.notes = descriptor.notes;
    entry.projectID = descriptor.projectID;
    entry.provenanceMetadata = descriptor.provenanceMetadata;
    entry.deviceID = mutator.currentDevice().id;
    return mutator.insertTaskActivity(entry);
}

}  // namespace ZelmorUI
