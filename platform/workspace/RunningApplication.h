#pragma once

#include <QString>
#include <QUrl>

#include <sys/types.h>

#include <memory>
#include <optional>

namespace platform::workspace {

// What the workspace knows of one running application. On Linux the bundle
// identifier is the desktop-entry id (reverse-DNS where the application has one,
// else the executable's name).
struct RunningApplication {
    pid_t processIdentifier = 0;
    std::optional<QString> bundleIdentifier;
    std::optional<QUrl> executableURL;
    QString localizedName;
    // The application's bundle: on Linux the file URL of its desktop entry.
    std::optional<QUrl> bundleURL;

    QString description() const;
};

// Running applications are handed around as shared, immutable handles.
using RunningApplicationHandle = std::shared_ptr<const RunningApplication>;

inline RunningApplicationHandle makeRunningApplication(RunningApplication application)
{
    return std::make_shared<const RunningApplication>(std::move(application));
}

} // namespace platform::workspace
