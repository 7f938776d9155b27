#pragma once

#include "platform/workspace/WorkspaceBackend.h"

#include <mutex>

namespace platform::workspace {

// Running applications and the frontmost one as a test sets them.
class InMemoryWorkspaceBackend : public WorkspaceBackend {
public:
    // Creates a backend and makes it the shared workspace's.
    static std::shared_ptr<InMemoryWorkspaceBackend> install();

    void setRunningApplications(const QList<RunningApplicationHandle>& applications);
    // Appends one application and returns its handle.
    RunningApplicationHandle addApplication(RunningApplication application);
    void setFrontmostApplication(RunningApplicationHandle application);

    QList<RunningApplicationHandle> runningApplications() override;
    RunningApplicationHandle runningApplication(pid_t processIdentifier) override;
    RunningApplicationHandle frontmostApplication() override;

private:
    std::mutex m_mutex;
    QList<RunningApplicationHandle> m_applications;
    RunningApplicationHandle m_frontmost;
};

} // namespace platform::workspace
