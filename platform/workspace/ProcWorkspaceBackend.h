#pragma once

#include "platform/windows/WindowInfo.h"
#include "platform/workspace/DesktopEntryIndex.h"
#include "platform/workspace/WorkspaceBackend.h"

#include <QDateTime>
#include <QStringList>

#include <mutex>

namespace platform::workspace {

// Running applications from /proc. A process's bundle identifier is the id of
// its desktop entry, found in this order:
//   1. the sandbox's application id (Flatpak id, Snap name);
//   2. the window's application id (_GTK_APPLICATION_ID, a Wayland app id);
//   3. the entry whose StartupWMClass is the window's WM_CLASS;
//   4. the entry the launcher recorded for this very process
//      (GIO_LAUNCHED_DESKTOP_FILE with its pid), else the entry whose Exec
//      program resolves to the process's program (wrapper scripts followed),
//      else the entry whose Exec program has the program's name;
//   5. the window's WM_CLASS class, except for a program an interpreter
//      runs, whose toolkit's class all its programs share;
//   6. the program's name.
// The program of an interpreter or runtime is the script, archive, module or
// class it runs (ProcessProgram), so an interpreter is never the identity.
// Without a window, steps 2, 3 and 5 have nothing to go by. The frontmost
// application is not known here.
class ProcWorkspaceBackend : public WorkspaceBackend {
public:
    explicit ProcWorkspaceBackend(QString procRoot = QStringLiteral("/proc"));

    QList<RunningApplicationHandle> runningApplications() override;
    RunningApplicationHandle runningApplication(pid_t processIdentifier) override;
    RunningApplicationHandle frontmostApplication() override { return nullptr; }

    // The application of a process as one of its windows describes it.
    RunningApplicationHandle runningApplication(pid_t processIdentifier,
                                                const platform::windows::WindowApplicationHints& hints);

private:
    // Desktop entries indexed, rebuilt when a folder changed.
    std::shared_ptr<const DesktopEntryIndex> index();
    enum class Require { nothing, entryOrSandbox };
    RunningApplicationHandle application(pid_t pid, const platform::windows::WindowApplicationHints& hints,
                                         Require require);

    QString m_procRoot;
    std::mutex m_mutex;
    std::shared_ptr<const DesktopEntryIndex> m_index;
    QList<QPair<QString, QDateTime>> m_stamps; // folder -> modification time
};

} // namespace platform::workspace
