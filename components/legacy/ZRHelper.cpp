#include "components/legacy/ZRHelper.h"

#include "platform/accessibility/DesktopAccessibility.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace ZelmorLegacy {

namespace {

const QString kHelperProgramName = QStringLiteral("ZelmorHelper");
const QString kHelperBundleIdentifier = QStringLiteral("info.vantorex.ZelmorHelper");

// -1: ask the bus; 0 or 1: the answer tests gave.
std::atomic<int> accessibilityOverride{-1};
// Set when the override changes, so the next probe does not answer from the cache.
std::atomic<int> accessibilityCacheGeneration{0};

QMutex helperPathMutex;
std::optional<QString> helperPathOverride;

// /proc/<pid> belongs to the process's effective user.
bool ownedByThisUser(pid_t pid)
{
    struct stat info {};
    const QByteArray folder = QByteArray("/proc/") + QByteArray::number(pid);
    return pid > 0 && ::stat(folder.constData(), &info) == 0 && info.st_uid == ::getuid();
}

struct SettingsTool {
    const char* program;
    QStringList arguments;
};

} // namespace

std::optional<QString> ZRHelper::getPathForProcess(pid_t pid)
{
    if (pid <= 0) return std::nullopt;
    const QByteArray link = QByteArray("/proc/") + QByteArray::number(pid) + QByteArray("/exe");
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
    if (length <= 0 || length >= buffer.size()) return std::nullopt;
    buffer.truncate(length);
    QString path = QFile::decodeName(buffer);
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted)) path.chop(deleted.size());
    return path;
}

bool ZRHelper::accessibilityAvailable()
{
    const int forced = accessibilityOverride.load();
    if (forced >= 0) return forced == 1;

    static std::mutex cacheMutex;
    static QDeadlineTimer cachedUntil(0);
    static bool cachedAnswer = false;
    std::lock_guard lock(cacheMutex);
    if (accessibilityCacheGeneration.exchange(0) != 0) cachedUntil = QDeadlineTimer(0);
    if (!cachedUntil.hasExpired()) return cachedAnswer;

    // The bus alone is not enough: with the desktop's accessibility off,
    // browsers, Electron and Qt programs show no tree.
    const platform::ax::DesktopAccessibilityStatus status = platform::ax::desktopAccessibilityStatus(500);
    const bool available = status.busAnswers && status.enabled;
    cachedAnswer = available;
    cachedUntil = QDeadlineTimer(5000);
    return available;
}

void ZRHelper::setAccessibilityAvailableOverride(std::optional<bool> available)
{
    accessibilityOverride.store(available ? int(*available) : -1);
    accessibilityCacheGeneration.store(1);
}

bool ZRHelper::openAccessibilityPreferencePane()
{
    // GNOME, Plasma, Xfce, MATE, in that order.
    const SettingsTool tools[] = {
        {"gnome-control-center", {QStringLiteral("universal-access")}},
        {"systemsettings", {QStringLiteral("kcm_access")}},
        {"systemsettings5", {QStringLiteral("kcm_access")}},
        {"xfce4-accessibility-settings", {}},
        {"mate-at-properties", {}},
    };
    for (const SettingsTool& tool : tools) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
        if (program.isEmpty()) continue;
        if (QProcess::startDetached(program, tool.arguments)) return true;
        qCWarning(lcZelmor) << "Cannot start" << program << "to open the accessibility settings";
        return false;
    }
    qCWarning(lcZelmor) << "No known accessibility settings tool on this desktop";
    return false;
}

QString ZRHelper::mainAppBundleIdentifierForLaunching()
{
    return QStringLiteral("info.vantorex.Zelmor2");
}

void ZRHelper::registerHelper() {}

bool ZRHelper::startHelper()
{
    if (!runningHelpers().isEmpty()) return false;
    const QString program = helperExecutablePath();
    if (!QFileInfo(program).isExecutable()) {
        qCWarning(lcZelmor) << "Cannot start the tracker: no program at" << program;
        return false;
    }
    if (!QProcess::startDetached(program, {})) {
        qCWarning(lcZelmor) << "Cannot start the tracker" << program;
        return false;
    }
    return true;
}

QList<platform::workspace::RunningApplicationHandle> ZRHelper::runningHelpers()
{
    return runningHelpers(helperExecutablePath());
}

QList<platform::workspace::RunningApplicationHandle> ZRHelper::runningHelpers(const QString& program)
{
    // The kernel names a process's program by its resolved path.
    const QString canonical = QFileInfo(program).canonicalFilePath();
    const QString wanted = canonical.isEmpty() ? QDir::cleanPath(program) : canonical;
    const QString folder = QFileInfo(wanted).absolutePath();
    QList<platform::workspace::RunningApplicationHandle> helpers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t pid = pid_t(entry.toInt(&isNumber));
        if (!isNumber || pid <= 0 || !ownedByThisUser(pid)) continue;
        const std::optional<QString> path = getPathForProcess(pid);
        if (!path || *path != wanted) continue;
        platform::workspace::RunningApplication helper;
        helper.processIdentifier = pid;
        helper.bundleIdentifier = kHelperBundleIdentifier;
        helper.executableURL = QUrl::fromLocalFile(*path);
        helper.localizedName = kHelperProgramName;
        helper.bundleURL = QUrl::fromLocalFile(folder);
        helpers.append(platform::workspace::makeRunningApplication(std::move(helper)));
    }
    return helpers;
}

bool ZRHelper::isStillRunning(const platform::workspace::RunningApplicationHandle& helper)
{
    if (!helper || !helper->executableURL || !ownedByThisUser(helper->processIdentifier)) return false;
    return getPathForProcess(helper->processIdentifier) == helper->executableURL->toLocalFile();
}

bool ZRHelper::terminate(const platform::workspace::RunningApplicationHandle& helper)
{
    if (!isStillRunning(helper)) {
        qCInfo(lcZelmor) << "Not signalling process" << (helper ? helper->processIdentifier : 0)
                         << ": it no longer runs the tracker";
        return false;
    }
    if (::kill(helper->processIdentifier, SIGTERM) != 0) {
        qCWarning(lcZelmor) << "Cannot ask the tracker" << helper->processIdentifier
                            << "to quit:" << ::strerror(errno);
        return false;
    }
    return true;
}

std::optional<QString> ZRHelper::shortVersionOfBundle(const QString& folder)
{
    QFile file(folder + QStringLiteral("/ZelmorHelper.version"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Two short lines; anything longer is not a version file of ours.
    const QString text = QString::fromUtf8(file.read(256));
    const QString version = text.section(QLatin1Char('\n'), 1, 1).trimmed();
    if (version.isEmpty()) return std::nullopt;
    return version;
}

QString ZRHelper::helperExecutablePath()
{
    {
        QMutexLocker locker(&helperPathMutex);
        if (helperPathOverride) return *helperPathOverride;
    }
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + kHelperProgramName;
}

void ZRHelper::setHelperExecutablePath(std::optional<QString> path)
{
    QMutexLocker locker(&helperPathMutex);
    helperPathOverride = std::move(path);
}

} // namespace ZelmorLegacy
