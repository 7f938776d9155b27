#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace ZelmorDatabase {

// A configured integration (a calendar, a service); its configuration is the
// integrations component's own, kept here as JSON.
struct Integration {
    int64_t id = 0;
    QString identifier; // stable uuid
    QString descriptorIdentifier;
    QString matchKey;
    int64_t version = 1;
    QString title;
    std::optional<QString> webAppURL;
    QJsonObject configuration;
    bool isSample = false;
    double createdAt = 0;
    double modifiedAt = 0;
    std::optional<double> deletedAt;

    bool operator==(const Integration&) const = default;
};

}  // namespace ZelmorDatabase
