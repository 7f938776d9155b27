#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace ZelmorDatabase {

// A saved search over the activities.
struct Filter {
    int64_t id = 0;
    QString uuid;
    std::optional<int64_t> parentID;
    int64_t sortOrder = 0;
    QString title;
    std::optional<QString> predicate;
    bool isSample = false;
    QJsonObject propertyBag;
    double createdAt = 0;
    double modifiedAt = 0;
    std::optional<double> deletedAt;

    bool operator==(const Filter&) const = default;
};

}  // namespace ZelmorDatabase
