#include "platform/workspace/ProcWorkspaceBackend.h"

#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace platform::workspace {

ProcWorkspaceBackend::ProcWorkspaceBackend(QString procRoot) : m_procRoot(std::move(procRoot)) {}

QHash<QString, QString> ProcWorkspaceBackend::executableIndex()
{
    QList<QPair<QString, QDateTime>> stamps;
    for (const QString& dir : DesktopEntry::applicationDirectories())
        stamps.append({dir, QFileInfo(dir).lastModified()});
    std::lock_guard lock(m_mutex);
    if (!m_indexBuilt || stamps != m_index.stamps) {
        m_index.entryPathByExecutable.clear();
        const QList<DesktopEntry> entries = DesktopEntry::all();
        for (const DesktopEntry& entry : entries) {
            const QString program = QFileInfo(entry.executable()).fileName();
            if (!program.isEmpty() && !m_index.entryPathByExecutable.contains(program))
                m_index.entryPathByExecutable.insert(program, entry.path());
        }
        m_index.stamps = stamps;
        m_indexBuilt = true;
    }
    return m_index.entryPathByExecutable;
}

RunningApplicationHandle ProcWorkspaceBackend::application(pid_t pid, bool requireEntry)
{
    const QString dir = QStringLiteral("%1/%2").arg(m_procRoot).arg(pid);
    if (QFileInfo(dir).ownerId() != ::getuid()) return nullptr;
    const QString executable = QFileInfo(QString(dir + QStringLiteral("/exe"))).symLinkTarget();
    if (executable.isEmpty()) return nullptr;

    std::optional<DesktopEntry> entry;
    QFile environ(QString(dir + QStringLiteral("/environ")));
    if (environ.open(QIODevice::ReadOnly)) {
        QString launchedFile;
        QString launchedPid;
        for (const QByteArray& variable : environ.readAll().split('\0')) {
            if (variable.startsWith("GIO_LAUNCHED_DESKTOP_FILE="))
                launchedFile = QString::fromLocal8Bit(variable.mid(26));
            else if (variable.startsWith("GIO_LAUNCHED_DESKTOP_FILE_PID="))
                launchedPid = QString::fromLatin1(variable.mid(30));
        }
        // Children inherit the variables; only the launched process itself counts.
        if (!launchedFile.isEmpty() && launchedPid == QString::number(pid))
            entry = Workspace::bundleAtPath(launchedFile);
    }
    if (!entry) {
        const QString path = executableIndex().value(QFileInfo(executable).fileName());
        if (!path.isEmpty()) entry = Workspace::bundleAtPath(path);
    }
    if (!entry && requireEntry) return nullptr;

    RunningApplication app;
    app.processIdentifier = pid;
    app.executableURL = QUrl::fromLocalFile(executable);
    if (entry) {
        app.bundleIdentifier = entry->identifier();
        app.localizedName = entry->localizedName();
        app.bundleURL = QUrl::fromLocalFile(entry->path());
    } else {
        app.bundleIdentifier = QFileInfo(executable).fileName();
        app.localizedName = QFileInfo(executable).fileName();
    }
    return makeRunningApplication(std::move(app));
}

QList<RunningApplicationHandle> ProcWorkspaceBackend::runningApplications()
{
    QList<pid_t> pids;
    for (const QString& name : QDir(m_procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const int pid = name.toInt(&isNumber);
        if (isNumber && pid > 0) pids << pid;
    }
    std::sort(pids.begin(), pids.end());
    QList<RunningApplicationHandle> applications;
    for (const pid_t pid : pids)
        if (auto app = application(pid, true)) applications << app;
    return applications;
}

RunningApplicationHandle ProcWorkspaceBackend::runningApplication(pid_t processIdentifier)
{
    if (processIdentifier <= 0) return nullptr;
    return application(processIdentifier, false);
}

}  // namespace platform::workspace
