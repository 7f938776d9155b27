#pragma once

#include "components/database/Identifier.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorDatabase {

class DatabaseMutator;
class PotentiallyMutableDatabase;

// A time entry: what the user says they worked on, as opposed to what was recorded.
struct TaskActivity {
    // Where a suggested entry came from. Known cases have names of their own;
    // a value written by a newer version keeps its raw text.
    struct SuggestionSource {
        QString rawValue;

        static SuggestionSource calendar();
        static SuggestionSource meeting();
        // In declaration order: calendar, meeting.
        static const QList<SuggestionSource>& knownCases();
        bool isKnown() const;
        bool operator==(const SuggestionSource&) const = default;
    };

    // How an entry came about: the suggestion it was made from and, for a call or
    // a calendar event, what it was.
    struct ProvenanceMetadata {
        std::optional<SuggestionSource> suggestionSource;
        std::optional<QString> meetingApp;
        std::optional<QString> meetingService;
        std::optional<QString> meetingTitle;
        std::optional<QString> calendarTitle;
        std::optional<QString> calendarItemExternalIdentifier;

        bool isEmpty() const;
        bool operator==(const ProvenanceMetadata&) const = default;
    };

    int64_t id = 0;
    QString uuid;
    double startDate = 0;
    std::optional<double> endDate; // none while the entry runs
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<int64_t> projectID;
    std::optional<int64_t> deviceID;
    ProvenanceMetadata provenanceMetadata;
    bool isSample = false;
    double createdAt = 0;
    double modifiedAt = 0;
    std::optional<double> deletedAt; // soft deletion, kept for sync

    struct SetProjectID {
        std::optional<int64_t> projectID;
        std::vector<Identifier<TaskActivity>> ofTaskActivitiesWithIDs;
        void enforcePermissionsAndApply(DatabaseMutator& mutator) const;
    };

    // The entry with that id, found through a bound parameter; none when there is
    // no such entry (or it is deleted, unless includeDeleted). Throws StoreError.
    static std::optional<TaskActivity> fetch(const PotentiallyMutableDatabase& db, int64_t id,
                                             bool includeDeleted);
    // The entry that started last; none without entries. Throws StoreError.
    static std::optional<TaskActivity> fetchLatest(const PotentiallyMutableDatabase& db, bool includeDeleted);

    bool isRunning() const { return !endDate.has_value(); }
    bool isDeleted() const { return deletedAt.has_value(); }
    bool operator==(const TaskActivity&) const = default;
};

} // namespace ZelmorDatabase
