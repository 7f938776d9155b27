#pragma once

#include "platform/workspace/RunningApplication.h"

#include <QString>
#include <QUrl>

#include <sys/types.h>

#include <memory>
#include <optional>

// What the detail service asks of the workspace: the running application of a
// process id and where an application with a bundle identifier lives.
class ServiceWorkspace {
public:
    virtual ~ServiceWorkspace() = default;

    // Null when no application runs with that process id (or it has ended).
    virtual platform::workspace::RunningApplicationHandle runningApplication(pid_t processIdentifier) = 0;
    // The application's bundle folder or desktop entry as a file URL, or no value.
    virtual std::optional<QUrl> urlForApplication(const QString& bundleIdentifier) = 0;

    // The workspace in use; the Linux one until another is set.
    static std::shared_ptr<ServiceWorkspace> shared();
    static void setShared(std::shared_ptr<ServiceWorkspace> workspace);
};
