#pragma once

#include <QString>

#include <cstdint>

namespace ZelmorDatabase {

// One list of an integration (a calendar, a task list) that the user may hide.
struct IntegrationProject {
    int64_t id = 0;
    int64_t integrationID = 0;
    QString externalIdentifier;
    QString title;
    bool isHidden = false;

    bool operator==(const IntegrationProject&) const = default;
};

} // namespace ZelmorDatabase
