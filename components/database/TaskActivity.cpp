#include "components/database/TaskActivity.h"

#include "components/database/EntityRows.h"
#include "components/database/PotentiallyMutableDatabase.h"

#include <SQLiteCpp/Statement.h>

#include <string>

namespace ZelmorDatabase {

TaskActivity::SuggestionSource TaskActivity::SuggestionSource::calendar()
{
    return {QStringLiteral("calendar")};
}

TaskActivity::SuggestionSource TaskActivity::SuggestionSource::meeting()
{
    return {QStringLiteral("meeting")};
}

const QList<TaskActivity::SuggestionSource>& TaskActivity::SuggestionSource::knownCases()
{
    static const QList<SuggestionSource> cases{calendar(), meeting()};
    return cases;
}

bool TaskActivity::SuggestionSource::isKnown() const
{
    return knownCases().contains(*this);
}

bool TaskActivity::ProvenanceMetadata::isEmpty() const
{
    return !suggestionSource && !meetingApp && !meetingService && !meetingTitle && !calendarTitle &&
           !calendarItemExternalIdentifier;
}

std::optional<TaskActivity> TaskActivity::fetch(const PotentiallyMutableDatabase& db, int64_t id,
                                                bool includeDeleted)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kTaskActivityColumns + " FROM task_activities WHERE id = ?";
    return db.read([&](SQLite::Database& connection) -> std::optional<TaskActivity> {
        SQLite::Statement query(connection, sql);
        query.bind(1, id);
        if (!query.executeStep()) return std::nullopt;
        TaskActivity entry = rows::taskActivity(query);
        if (entry.deletedAt && !includeDeleted) return std::nullopt;
        return entry;
    });
}

std::optional<TaskActivity> TaskActivity::fetchLatest(const PotentiallyMutableDatabase& db,
                                                      bool includeDeleted)
{
    static const std::string live = std::string("SELECT ") + rows::kTaskActivityColumns +
                                    " FROM task_activities WHERE deleted_at IS NULL"
                                    " ORDER BY start_date DESC, id DESC LIMIT 1";
    static const std::string all = std::string("SELECT ") + rows::kTaskActivityColumns +
                                   " FROM task_activities ORDER BY start_date DESC, id DESC LIMIT 1";
    return db.read([&](SQLite::Database& connection) -> std::optional<TaskActivity> {
        SQLite::Statement query(connection, includeDeleted ? all : live);
        if (!query.executeStep()) return std::nullopt;
        return rows::taskActivity(query);
    });
}

} // namespace ZelmorDatabase
