#include "service/LinuxServiceWorkspace.h"

#include "platform/workspace/Workspace.h"

namespace {

// Bundle identifiers name files; keep them to plain names.
bool isPlainIdentifier(const QString& identifier)
{
    return !identifier.isEmpty() && !identifier.contains(QLatin1Char('/')) &&
           !identifier.startsWith(QLatin1Char('.')) && !identifier.contains(QChar(0));
}

} // namespace

platform::workspace::RunningApplicationHandle
LinuxServiceWorkspace::runningApplication(pid_t processIdentifier)
{
    if (processIdentifier <= 0) return nullptr;
    return platform::workspace::Workspace::shared().runningApplicationWithProcessIdentifier(
        processIdentifier);
}

std::optional<QUrl> LinuxServiceWorkspace::urlForApplication(const QString& bundleIdentifier)
{
    if (!isPlainIdentifier(bundleIdentifier)) return std::nullopt;
    return platform::workspace::Workspace::shared().urlForApplicationWithBundleIdentifier(bundleIdentifier);
}
