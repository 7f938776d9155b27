#pragma once

#include "components/database/AppActivity.h"
#include "components/database/Application.h"

#include <optional>

namespace ZelmorDatabase {

// An activity with its application's row, as lists show it.
struct AppActivityWithStrings {
    AppActivity activity;
    std::optional<Application> application;

    int64_t id() const { return activity.id; }
    // The application's display name, else its identifier.
    QString applicationTitle() const
    {
        if (application && application->name && !application->name->isEmpty()) return *application->name;
        if (activity.applicationName && !activity.applicationName->isEmpty())
            return *activity.applicationName;
        return activity.bundleIdentifier;
    }
    bool operator==(const AppActivityWithStrings&) const = default;
};

} // namespace ZelmorDatabase
