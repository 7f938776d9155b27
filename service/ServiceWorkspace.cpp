#include "service/ServiceWorkspace.h"

#include "service/LinuxServiceWorkspace.h"

#include <QMutex>

namespace {
QMutex workspaceMutex;
std::shared_ptr<ServiceWorkspace> currentWorkspace;
} // namespace

std::shared_ptr<ServiceWorkspace> ServiceWorkspace::shared()
{
    QMutexLocker locker(&workspaceMutex);
    if (!currentWorkspace) currentWorkspace = std::make_shared<LinuxServiceWorkspace>();
    return currentWorkspace;
}

void ServiceWorkspace::setShared(std::shared_ptr<ServiceWorkspace> workspace)
{
    QMutexLocker locker(&workspaceMutex);
    currentWorkspace = std::move(workspace);
}
