#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorDatabase {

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

    bool operator==(const Project&) const = default;
};

// A project with its live sub-projects, in sibling order.
struct ProjectNode {
    Project project;
    std::vector<ProjectNode> children;
};

}  // namespace ZelmorDatabase
