#include "platform/foundation/Paths.h"

#include "platform/foundation/PrivateFiles.h"

#include <QDir>

namespace platform::paths {

namespace {

// Our own folders hold what the user did all day: this user's only.
QString ensured(const QString& path)
{
    platform::files::makePrivateDirectory(path);
    return QDir::cleanPath(path);
}

QString xdgFolder(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative values.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return value;
    return homeDirectory() + QLatin1Char('/') + fallbackBelowHome;
}

QString zelmorFolder(const char* xdgVariable, const QString& fallbackBelowHome, const QString& homeChild)
{
    const QString zelmorHome = qEnvironmentVariable("ZELMOR_HOME");
    if (!zelmorHome.isEmpty()) return ensured(zelmorHome + QLatin1Char('/') + homeChild);
    return ensured(xdgFolder(xdgVariable, fallbackBelowHome) + QStringLiteral("/zelmor"));
}

} // namespace

QString homeDirectory()
{
    return QDir::homePath();
}

QString xdgConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString configDirectory()
{
    return zelmorFolder("XDG_CONFIG_HOME", QStringLiteral(".config"), QStringLiteral("config"));
}

QString dataDirectory()
{
    return zelmorFolder("XDG_DATA_HOME", QStringLiteral(".local/share"), QStringLiteral("data"));
}

QString stateDirectory()
{
    return zelmorFolder("XDG_STATE_HOME", QStringLiteral(".local/state"), QStringLiteral("state"));
}

QString cacheDirectory()
{
    return zelmorFolder("XDG_CACHE_HOME", QStringLiteral(".cache"), QStringLiteral("cache"));
}

QString runtimeDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("ZELMOR_HOME") && !runtime.isEmpty() && QDir::isAbsolutePath(runtime) &&
        QDir(runtime).exists())
        return ensured(runtime + QStringLiteral("/zelmor"));
    return stateDirectory();
}

} // namespace platform::paths
