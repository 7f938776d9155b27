#include "service/LinuxServiceWorkspace.h"

#include "service/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isProcessAlive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // "pid (comm) state ...": the state follows the last ')'.
    const QByteArray line = stat.readAll();
    const qsizetype paren = line.lastIndexOf(')');
    if (paren < 0 || paren + 2 >= line.size()) return false;
    const char state = line.at(paren + 2);
    return state != 'Z' && state != 'X';
}

QString launchedDesktopFile(pid_t pid)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) return {};
    const QByteArray prefix("GIO_LAUNCHED_DESKTOP_FILE=");
    for (const QByteArray& entry : environ.readAll().split('\0')) {
        if (entry.startsWith(prefix)) return QString::fromUtf8(entry.mid(prefix.size()));
    }
    return {};
}

QString desktopId(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
    return name;
}

// Bundle identifiers name files here; keep them to plain names.
bool isPlainIdentifier(const QString& identifier)
{
    return !identifier.isEmpty() && !identifier.contains(QLatin1Char('/')) &&
           !identifier.startsWith(QLatin1Char('.')) && !identifier.contains(QChar(0));
}

} // namespace

QStringList LinuxServiceWorkspace::applicationDirectories()
{
    QStringList dirs;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome)) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    dirs << dataHome + QStringLiteral("/applications");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir)) dirs << dir + QStringLiteral("/applications");
    }
    return dirs;
}

platform::workspace::RunningApplicationHandle LinuxServiceWorkspace::runningApplication(pid_t pid)
{
    if (pid <= 0 || !isProcessAlive(pid)) return nullptr;
    platform::workspace::RunningApplication app;
    app.processIdentifier = pid;
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!executable.isEmpty()) app.executableURL = QUrl::fromLocalFile(executable);
    const QString exeName = QFileInfo(executable).fileName();

    QString entryPath = launchedDesktopFile(pid);
    if (!entryPath.isEmpty() && !DesktopEntry::load(entryPath)) entryPath.clear();
    if (entryPath.isEmpty() && !exeName.isEmpty()) {
        for (const QString& dir : applicationDirectories()) {
            const QFileInfoList entries =
                QDir(dir).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
            for (const QFileInfo& file : entries) {
                const auto entry = DesktopEntry::load(file.filePath());
                if (entry && QFileInfo(entry->executable()).fileName() == exeName) {
                    entryPath = file.filePath();
                    break;
                }
            }
            if (!entryPath.isEmpty()) break;
        }
    }
    if (!entryPath.isEmpty()) {
        app.bundleIdentifier = desktopId(entryPath);
        app.localizedName = DesktopEntry::load(entryPath)->value(QStringLiteral("Name")).value_or(exeName);
    } else if (!exeName.isEmpty()) {
        app.bundleIdentifier = exeName;
        app.localizedName = exeName;
    }
    return platform::workspace::makeRunningApplication(std::move(app));
}

std::optional<QUrl> LinuxServiceWorkspace::urlForApplication(const QString& bundleIdentifier)
{
    if (!isPlainIdentifier(bundleIdentifier)) return std::nullopt;
    for (const QString& dir : applicationDirectories()) {
        const QString path = dir + QLatin1Char('/') + bundleIdentifier + QStringLiteral(".desktop");
        if (QFileInfo(path).isFile()) return QUrl::fromLocalFile(path);
    }
    return std::nullopt;
}
