#pragma once

#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/RunningApplication.h"
#include "platform/workspace/WorkspaceBackend.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <mutex>
#include <optional>

namespace platform::workspace {

// The running applications and the installed ones. Which applications run
// comes from the backend (by default /proc, with the frontmost application from
// the active window of the session's window list); installed applications are the desktop entries of the
// XDG data folders. Thread-safe.
class Workspace {
public:
    static Workspace& shared();

    // Null restores the default backend.
    void setBackend(std::shared_ptr<WorkspaceBackend> backend);
    std::shared_ptr<WorkspaceBackend> backend() const;

    QList<RunningApplicationHandle> runningApplications() const;
    QList<RunningApplicationHandle>
    runningApplicationsWithBundleIdentifier(const QString& bundleIdentifier) const;
    RunningApplicationHandle runningApplicationWithProcessIdentifier(pid_t processIdentifier) const;
    RunningApplicationHandle frontmostApplication() const;

    // The file URL of the desktop entry of an identifier; none when not installed.
    std::optional<QUrl> urlForApplicationWithBundleIdentifier(const QString& bundleIdentifier) const;
    // The desktop entry of the application of that name: its id, or its Name
    // (also the localised one); none when no entry matches.
    std::optional<QString> fullPathForApplication(const QString& name) const;
    // The application's bundle information at a desktop-entry path.
    static std::optional<DesktopEntry> bundleAtPath(const QString& path);

private:
    Workspace();
    mutable std::mutex m_mutex;
    std::shared_ptr<WorkspaceBackend> m_backend;
};

} // namespace platform::workspace
