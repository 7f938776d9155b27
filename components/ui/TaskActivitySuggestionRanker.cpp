#include "components/ui/TaskActivitySuggestionRanker.h"

#include "components/database/EntityRows.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

namespace ZelmorUI {

std::optional<ZelmorDatabase::ProjectWrapper>
TaskActivitySuggestionRanker::suggestProjectBasedOnProvenanceMetadata(
    const ZelmorDatabase::PotentiallyMutableDatabase& db, const TaskDuration& taskActivityDuration,
    const ZelmorDatabase::TaskActivity::ProvenanceMetadata& provenanceMetadata)
{
    if (!provenanceMetadata.meetingService) return std::nullopt;
    const double before = ZelmorDatabase::referenceSecondsFromDateTime(taskActivityDuration.start);
    const std::string sql = std::string("SELECT ") + ZelmorDatabase::rows::kProjectColumns +
                            " FROM projects WHERE id = (SELECT t.project_id"
                            " FROM task_activities t JOIN projects p ON p.id = t.project_id"
                            " WHERE t.deleted_at IS NULL AND t.is_sample = 0 AND p.deleted_at IS NULL"
                            " AND t.meeting_service = ? AND t.meeting_title IS ? AND t.start_date <= ?"
                            " ORDER BY t.start_date DESC LIMIT 1)";
    return db.read([&](SQLite::Database& connection) -> std::optional<ZelmorDatabase::ProjectWrapper> {
        SQLite::Statement query(connection, sql);
        ZelmorDatabase::rows::bindText(query, 1, *provenanceMetadata.meetingService);
        ZelmorDatabase::rows::bindOptional(query, 2, provenanceMetadata.meetingTitle);
        query.bind(3, before);
        if (!query.executeStep()) return std::nullopt;
        return ZelmorDatabase::ProjectWrapper{ZelmorDatabase::rows::project(query)};
    });
}

} // namespace ZelmorUI
