#pragma once

#include "platform/workspace/WorkspaceBackend.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <mutex>

namespace platform::workspace {

// Running applications from /proc: the user's own processes that belong to an
// installed desktop entry, found by the desktop file the launcher recorded in
// the process's environment (GIO_LAUNCHED_DESKTOP_FILE for that very process),
// else by the entry whose program has the process's executable name. A process
// without an entry is still answered by process identifier, named after its
// executable. The frontmost application is not known here.
class ProcWorkspaceBackend : public WorkspaceBackend {
public:
    explicit ProcWorkspaceBackend(QString procRoot = QStringLiteral("/proc"));

    QList<RunningApplicationHandle> runningApplications() override;
    RunningApplicationHandle runningApplication(pid_t processIdentifier) override;
    RunningApplicationHandle frontmostApplication() override { return nullptr; }

private:
    struct Index {
        QHash<QString, QString> entryPathByExecutable;  // executable file name -> desktop file
        QList<QPair<QString, QDateTime>> stamps;       // folder -> modification time
    };
    // Desktop entries by program name, rebuilt when a folder changed.
    QHash<QString, QString> executableIndex();
    RunningApplicationHandle application(pid_t pid, bool requireEntry);

    QString m_procRoot;
    std::mutex m_mutex;
    Index m_index;
    bool m_indexBuilt = false;
};

}  // namespace platform::workspace
