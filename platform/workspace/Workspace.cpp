#include "platform/workspace/Workspace.h"

#include "platform/workspace/X11WorkspaceBackend.h"

#include <QFileInfo>

namespace platform::workspace {

Workspace::Workspace() : m_backend(std::make_shared<X11WorkspaceBackend>()) {}

Workspace& Workspace::shared()
{
    static Workspace workspace;
    return workspace;
}

void Workspace::setBackend(std::shared_ptr<WorkspaceBackend> backend)
{
    std::lock_guard lock(m_mutex);
    m_backend = backend ? std::move(backend) : std::make_shared<X11WorkspaceBackend>();
}

std::shared_ptr<WorkspaceBackend> Workspace::backend() const
{
    std::lock_guard lock(m_mutex);
    return m_backend;
}

QList<RunningApplicationHandle> Workspace::runningApplications() const
{
    return backend()->runningApplications();
}

QList<RunningApplicationHandle>
Workspace::runningApplicationsWithBundleIdentifier(const QString& bundleIdentifier) const
{
    QList<RunningApplicationHandle> matching;
    for (const auto& app : runningApplications())
        if (app->bundleIdentifier == bundleIdentifier) matching << app;
    return matching;
}

RunningApplicationHandle Workspace::runningApplicationWithProcessIdentifier(pid_t processIdentifier) const
{
    return backend()->runningApplication(processIdentifier);
}

RunningApplicationHandle Workspace::frontmostApplication() const
{
    return backend()->frontmostApplication();
}

std::optional<QUrl> Workspace::urlForApplicationWithBundleIdentifier(const QString& bundleIdentifier) const
{
    const auto entry = DesktopEntry::find(bundleIdentifier);
    if (!entry) return std::nullopt;
    return QUrl::fromLocalFile(entry->path());
}

std::optional<QString> Workspace::fullPathForApplication(const QString& name) const
{
    if (name.isEmpty()) return std::nullopt;
    const QList<DesktopEntry> entries = DesktopEntry::all();
    for (const DesktopEntry& entry : entries)
        if (entry.identifier() == name) return entry.path();
    for (const DesktopEntry& entry : entries)
        if (entry.name() == name || entry.localizedName() == name) return entry.path();
    return std::nullopt;
}

std::optional<DesktopEntry> Workspace::bundleAtPath(const QString& path)
{
    if (!QFileInfo(path).isFile()) return std::nullopt;
    // The id follows from where the entry lies below an applications folder.
    for (const QString& dir : DesktopEntry::applicationDirectories()) {
        const QString prefix = QString(QFileInfo(dir).absoluteFilePath() + QLatin1Char('/'));
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (absolute.startsWith(prefix)) {
            QString id = absolute.mid(prefix.size());
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            return DesktopEntry::load(path, id);
        }
    }
    return DesktopEntry::load(path);
}

} // namespace platform::workspace
