#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ZelmorDatabase {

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

    double duration() const { return endDate - startDate; }
    bool operator==(const AppActivity&) const = default;
};

}  // namespace ZelmorDatabase
