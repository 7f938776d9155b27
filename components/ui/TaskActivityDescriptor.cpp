#include "components/ui/TaskActivityDescriptor.h"

#include "components/database/EntityRows.h"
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

void updateExistingTaskActivity(ZelmorDatabase::DatabaseMutator& mutator,
                                const TaskActivityDescriptor& descriptor,
                                const ZelmorDatabase::TaskActivity& taskActivity, bool ignoreEndDate)
{
    const std::optional<ZelmorDatabase::TaskActivity> current = mutator.taskActivity(taskActivity.id);
    if (!current || current->deletedAt)
        throw ZelmorDatabase::StoreError::writeFailed(
            QStringLiteral("the time entry %1 was deleted meanwhile").arg(taskActivity.id));
    const std::optional<double> end = ignoreEndDate ? current->endDate : std::optional(descriptor.endDate);
    if (end && !(*end >= descriptor.startDate))
        throw ZelmorDatabase::StoreError::invalidValue(QStringLiteral("a time entry ends before it starts"));
    auto& update = mutator.statement("UPDATE task_activities SET start_date = ?, end_date = ?, title = ?,"
                                     " notes = ?, project_id = ?, modified_at = ?"
                                     " WHERE id = ? AND deleted_at IS NULL");
    update.bind(1, descriptor.startDate);
    ZelmorDatabase::rows::bindOptional(update, 2, end);
    ZelmorDatabase::rows::bindOptional(update, 3, descriptor.title);
    ZelmorDatabase::rows::bindOptional(update, 4, descriptor.notes);
    ZelmorDatabase::rows::bindOptional(update, 5, descriptor.projectID);
    update.bind(6, mutator.now());
    update.bind(7, static_cast<int64_t>(taskActivity.id));
    if (update.exec() != 1)
        throw ZelmorDatabase::StoreError::writeFailed(
            QStringLiteral("the time entry %1 could not be updated").arg(taskActivity.id));
}

} // namespace ZelmorUI
