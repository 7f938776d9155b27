#include "platform/workspace/InMemoryWorkspaceBackend.h"

#include "platform/workspace/Workspace.h"

namespace platform::workspace {

WorkspaceBackend::~WorkspaceBackend() = default;

std::shared_ptr<InMemoryWorkspaceBackend> InMemoryWorkspaceBackend::install()
{
    auto backend = std::make_shared<InMemoryWorkspaceBackend>();
    Workspace::shared().setBackend(backend);
    return backend;
}

void InMemoryWorkspaceBackend::setRunningApplications(const QList<RunningApplicationHandle>& applications)
{
    std::lock_guard lock(m_mutex);
    m_applications = applications;
}

RunningApplicationHandle InMemoryWorkspaceBackend::addApplication(RunningApplication application)
{
    auto handle = makeRunningApplication(std::move(application));
    std::lock_guard lock(m_mutex);
    m_applications << handle;
    return handle;
}

void InMemoryWorkspaceBackend::setFrontmostApplication(RunningApplicationHandle application)
{
    std::lock_guard lock(m_mutex);
    m_frontmost = std::move(application);
}

QList<RunningApplicationHandle> InMemoryWorkspaceBackend::runningApplications()
{
    std::lock_guard lock(m_mutex);
    return m_applications;
}

RunningApplicationHandle InMemoryWorkspaceBackend::runningApplication(pid_t processIdentifier)
{
    std::lock_guard lock(m_mutex);
    for (const auto& app : m_applications)
        if (app->processIdentifier == processIdentifier) return app;
    return nullptr;
}

RunningApplicationHandle InMemoryWorkspaceBackend::frontmostApplication()
{
    std::lock_guard lock(m_mutex);
    return m_frontmost;
}

} // namespace platform::workspace
