#pragma once

#include "platform/workspace/RunningApplication.h"

#include <QList>

namespace platform::workspace {

// Where the workspace learns which applications run: /proc on Linux, a list
// that tests set otherwise.
class WorkspaceBackend {
public:
    virtual ~WorkspaceBackend();

    // Applications in the platform's order (by process identifier).
    virtual QList<RunningApplicationHandle> runningApplications() = 0;
    // Any process of the user, also one without a desktop entry; null when none.
    virtual RunningApplicationHandle runningApplication(pid_t processIdentifier) = 0;
    // Null when unknown.
    virtual RunningApplicationHandle frontmostApplication() = 0;
};

} // namespace platform::workspace
