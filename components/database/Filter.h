#pragma once

#include "components/database/Identifier.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorDatabase {

class DatabaseMutator;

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

    struct SetTitle {
        QString title;
        int64_t of = 0;
        void enforcePermissionsAndApply(DatabaseMutator& mutator) const;
    };

    bool operator==(const Filter&) const = default;
};

} // namespace ZelmorDatabase
