#include "platform/workspace/ProcWorkspaceBackend.h"

#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/ProcessProgram.h"
#include "platform/workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace platform::workspace {

namespace {

// The desktop file a GIO launcher started this very process from; children
// inherit the variables, so only the launched pid counts.
QString launchedDesktopFile(const QString& processDir, pid_t pid)
{
    QFile environ(QString(processDir + QStringLiteral("/environ")));
    if (!environ.open(QIODevice::ReadOnly)) return {};
    QString launchedFile;
    QString launchedPid;
    for (const QByteArray& variable : environ.readAll().split('\0')) {
        if (variable.startsWith("GIO_LAUNCHED_DESKTOP_FILE="))
            launchedFile = QString::fromLocal8Bit(variable.mid(26));
        else if (variable.startsWith("GIO_LAUNCHED_DESKTOP_FILE_PID="))
            launchedPid = QString::fromLatin1(variable.mid(30));
    }
    return launchedPid == QString::number(pid) ? launchedFile : QString();
}

// A Snap's entries are named "<snap>_<app>.desktop".
std::optional<DesktopEntry> snapEntry(const QString& name)
{
    if (auto entry = DesktopEntry::find(QString(name + QLatin1Char('_') + name))) return entry;
    return DesktopEntry::find(name);
}

} // namespace

ProcWorkspaceBackend::ProcWorkspaceBackend(QString procRoot) : m_procRoot(std::move(procRoot)) {}

std::shared_ptr<const DesktopEntryIndex> ProcWorkspaceBackend::index()
{
    QList<QPair<QString, QDateTime>> stamps;
    for (const QString& dir : DesktopEntry::applicationDirectories())
        stamps.append({dir, QFileInfo(dir).lastModified()});
    std::lock_guard lock(m_mutex);
    if (!m_index || stamps != m_stamps) {
        m_index = std::make_shared<const DesktopEntryIndex>(DesktopEntry::all());
        m_stamps = stamps;
    }
    return m_index;
}

RunningApplicationHandle
ProcWorkspaceBackend::application(pid_t pid, const platform::windows::WindowApplicationHints& hints,
                                  Require require)
{
    const QString dir = QStringLiteral("%1/%2").arg(m_procRoot).arg(pid);
    if (QFileInfo(dir).ownerId() != ::getuid()) return nullptr;
    const std::optional<ProcessProgram> process = ProcessProgram::read(pid, m_procRoot);
    if (!process) return nullptr;

    std::optional<QString> identifier;
    std::optional<DesktopEntry> entry;
    if (process->sandbox) {
        identifier = process->sandbox->identifier;
        entry = process->sandbox->kind == SandboxApplication::Kind::snap ? snapEntry(*identifier)
                                                                         : DesktopEntry::find(*identifier);
    } else if (!hints.applicationId.isEmpty()) {
        identifier = hints.applicationId;
        entry = DesktopEntry::find(*identifier);
    } else {
        const auto index = this->index();
        QString path = index->entryForWindowClass(hints.className, hints.classInstance);
        if (path.isEmpty()) path = launchedDesktopFile(dir, pid);
        if (path.isEmpty()) path = index->entryForProgram(process->programPath);
        if (path.isEmpty()) path = index->entryForProgramName(process->programName);
        if (!path.isEmpty()) entry = Workspace::bundleAtPath(path);
        if (entry) identifier = entry->identifier();
    }
    if (!entry && !process->sandbox && require == Require::entryOrSandbox) return nullptr;

    RunningApplication app;
    app.processIdentifier = pid;
    // An interpreter's application is the program it runs.
    app.executableURL =
        QUrl::fromLocalFile(process->programPath.isEmpty() ? process->executable : process->programPath);
    if (!identifier) {
        // A toolkit's class is shared by every program of an interpreter (all
        // tkinter windows are "Tk"): there the program tells them apart.
        const bool programOfInterpreter =
            process->interpreted && process->programName != process->executable.section(QLatin1Char('/'), -1);
        identifier =
            hints.className.isEmpty() || programOfInterpreter ? process->programName : hints.className;
    }
    app.bundleIdentifier = identifier;
    if (entry) {
        app.localizedName = entry->localizedName();
        app.bundleURL = QUrl::fromLocalFile(entry->path());
    }
    if (app.localizedName.isEmpty()) app.localizedName = *identifier;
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
        if (auto app = application(pid, {}, Require::entryOrSandbox)) applications << app;
    return applications;
}

RunningApplicationHandle ProcWorkspaceBackend::runningApplication(pid_t processIdentifier)
{
    return runningApplication(processIdentifier, {});
}

RunningApplicationHandle
ProcWorkspaceBackend::runningApplication(pid_t processIdentifier,
                                         const platform::windows::WindowApplicationHints& hints)
{
    if (processIdentifier <= 0) return nullptr;
    return application(processIdentifier, hints, Require::nothing);
}

} // namespace platform::workspace
