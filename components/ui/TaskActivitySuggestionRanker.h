#pragma once

#include "components/database/ProjectWrapper.h"
#include "components/database/TaskActivity.h"

#include <QDateTime>

#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// Suggests a project for a new time entry from what the user did before.
class TaskActivitySuggestionRanker {
public:
    // When the entry to suggest for takes place.
    struct TaskDuration {
        enum class Kind {
            interval, // from start to end
            at,       // at one point in time (start)
        };
        Kind kind = Kind::at;
        QDateTime start;
        QDateTime end;

        static TaskDuration interval(const QDateTime& start, const QDateTime& end)
        {
            return {Kind::interval, start, end};
        }
        static TaskDuration at(const QDateTime& date) { return {Kind::at, date, date}; }
    };

    // The project of the latest live time entry, started no later than the
    // duration's start, that came from the same meeting: the same meeting
    // service and the same meeting title (both absent counts as the same). None
    // without a meeting service, or when no such entry has a live project.
    // Throws ZelmorDatabase::StoreError when the store cannot be read.
    static std::optional<ZelmorDatabase::ProjectWrapper> suggestProjectBasedOnProvenanceMetadata(
        const ZelmorDatabase::PotentiallyMutableDatabase& db, const TaskDuration& taskActivityDuration,
        const ZelmorDatabase::TaskActivity::ProvenanceMetadata& provenanceMetadata);
};

} // namespace ZelmorUI
