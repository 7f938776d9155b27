#include "platform/foundation/SystemInfo.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

#include <sys/utsname.h>

namespace platform {

namespace {

QMutex settingsMutex;
QString osReleasePathOverride;
std::optional<SystemInfo::Version> versionOverride;

// One value of os-release: unquoted, or in double or single quotes; inside
// double quotes a backslash escapes the next character.
QString unquoted(const QString& raw)
{
    if (raw.size() >= 2 && raw.front() == QLatin1Char('\'') && raw.back() == QLatin1Char('\''))
        return raw.mid(1, raw.size() - 2);
    if (raw.size() >= 2 && raw.front() == QLatin1Char('"') && raw.back() == QLatin1Char('"')) {
        QString value;
        const QString inner = raw.mid(1, raw.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner.at(i) == QLatin1Char('\\') && i + 1 < inner.size()) ++i;
            value.append(inner.at(i));
        }
        return value;
    }
    return raw;
}

QHash<QString, QString> readOsRelease()
{
    QStringList candidates;
    {
        QMutexLocker lock(&settingsMutex);
        if (!osReleasePathOverride.isEmpty()) candidates << osReleasePathOverride;
    }
    if (candidates.isEmpty())
        candidates << QStringLiteral("/etc/os-release") << QStringLiteral("/usr/lib/os-release");

    QHash<QString, QString> fields;
    for (const QString& path : std::as_const(candidates)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        // os-release is a small file; a larger one is not what we look for.
        const QString text = QString::fromUtf8(file.read(64 * 1024));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
            const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            if (equals <= 0) continue;
            fields.insert(trimmed.left(equals), unquoted(trimmed.mid(equals + 1)));
        }
        break;
    }
    return fields;
}

QString kernelRelease()
{
    struct utsname names {};
    if (uname(&names) != 0) return {};
    return QString::fromLocal8Bit(names.release);
}

} // namespace

QString SystemInfo::operatingSystemVersionString()
{
    const QHash<QString, QString> fields = readOsRelease();
    QString name = fields.value(QStringLiteral("NAME"));
    if (name.isEmpty()) name = QStringLiteral("Linux");
    QString version = fields.value(QStringLiteral("VERSION"));
    if (version.isEmpty()) version = fields.value(QStringLiteral("VERSION_ID"));
    QString text = version.isEmpty() ? name : QString(name + QLatin1Char(' ') + version);
    const QString kernel = kernelRelease();
    if (!kernel.isEmpty()) text += QString(QStringLiteral(" (Kernel ") + kernel + QLatin1Char(')'));
    return text;
}

std::optional<SystemInfo::Version> SystemInfo::operatingSystemVersion()
{
    {
        QMutexLocker lock(&settingsMutex);
        if (versionOverride) return versionOverride;
    }
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = numbers.match(readOsRelease().value(QStringLiteral("VERSION_ID")));
    if (!match.hasMatch()) return std::nullopt;
    Version version;
    bool ok = false;
    version.major = match.captured(1).toInt(&ok);
    if (!ok) return std::nullopt;
    version.minor = match.captured(2).toInt();
    version.patch = match.captured(3).toInt();
    return version;
}

bool SystemInfo::isOperatingSystemAtLeast(const Version& version)
{
    const std::optional<Version> running = operatingSystemVersion();
    return !running || *running >= version;
}

void SystemInfo::setOsReleasePath(const QString& path)
{
    QMutexLocker lock(&settingsMutex);
    osReleasePathOverride = path;
}

void SystemInfo::setOperatingSystemVersionOverride(std::optional<Version> version)
{
    QMutexLocker lock(&settingsMutex);
    versionOverride = version;
}

} // namespace platform
