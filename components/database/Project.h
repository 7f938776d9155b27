#pragma once

#include "components/database/Identifier.h"
#include "components/database/Predicate.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorDatabase {

class DatabaseMutator;

// A project: a node of the user's (or a team's) project tree. Its rule
// (`predicate`) decides which recorded activities fall into it.
struct Project {
    int64_t id = 0;
    QString uuid;
    std::optional<int64_t> membershipID; // the team; none for a private project
    std::optional<int64_t> parentID;
    int64_t sortOrder = 0; // among its siblings
    QString title;
    QString color; // "#rrggbb"
    double productivityScore = 0;
    bool isArchived = false;
    bool isSample = false;
    std::optional<QString> predicate;
    int64_t ruleListPosition = 0;
    QJsonObject propertyBag;
    double createdAt = 0;
    double modifiedAt = 0;
    std::optional<double> deletedAt;

    // Mutations of one project; each checks the user's team rights first.
    struct SetTitle {
        QString title;
        int64_t of = 0;
        void enforcePermissionsAndApply(DatabaseMutator& mutator) const;
    };
    struct SetIsArchived {
        bool isArchived = false;
        int64_t of = 0;
        void enforcePermissionsAndApply(DatabaseMutator& mutator) const;
    };
    struct SetColor {
        QString color;
        int64_t of = 0;
        void enforcePermissionsAndApply(DatabaseMutator& mutator) const;
    };
    // The listed projects of a space as one block at targetPosition, targetPosition + 1, ...
    struct MoveToRuleListPosition {
        int64_t targetPosition = 0;
        std::vector<int64_t> projectIDs;
        std::optional<int64_t> membershipID;
        void enforcePermissionsAndApply(DatabaseMutator& mutator) const;
    };

    // Replaces the project's rule (none removes it); checks the user's rights.
    void setPredicate(DatabaseMutator& mutator, const std::optional<Predicate>& predicate) const;

    bool operator==(const Project&) const = default;
};

// A project with its live sub-projects, in sibling order.
struct ProjectNode {
    Project project;
    std::vector<ProjectNode> children;
};

} // namespace ZelmorDatabase
