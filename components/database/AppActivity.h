#pragma once

#include "components/database/Identifier.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorDatabase {

class DatabaseMutator;

// Who gave an activity its project: a rule may reassign what a rule chose, never
// what the user chose.
enum class ProjectSetBy : int { none = 0, rule = 1, user = 2 };

// One recorded span of an application in front. Identified by its integer id
// within the store; across stores by (device uuid, id).
struct AppActivity {
    int64_t id = 0;
    double startDate = 0;
    double endDate = 0;
    QString bundleIdentifier;
    std::optional<QString> applicationName;
    std::optional<QString> windowTitle;
    std::optional<QString> path; // a document's path or a page's URL
    std::optional<QString> documentTitle;
    QStringList pathComponents;
    bool isPrivate = false;
    std::optional<int64_t> deviceID;
    std::optional<int64_t> projectID;
    bool isSample = false;
    std::optional<int64_t> applicationID; // the row of `applications`; set by the store
    ProjectSetBy projectSetBy = ProjectSetBy::none;

    // Assigns the activities to a project (none: to no project) as the user's choice.
    struct SetProjectID {
        std::optional<int64_t> projectID;
        std::vector<Identifier<AppActivity>> ofAppActivitiesWithIDs;
        void enforcePermissionsAndApply(DatabaseMutator& mutator) const;
    };

    double duration() const { return endDate - startDate; }
    bool operator==(const AppActivity&) const = default;
};

} // namespace ZelmorDatabase
