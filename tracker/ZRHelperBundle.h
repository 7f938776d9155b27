#pragma once

#include <QString>

#include <optional>

// The tracker's "bundle": the folder that holds its program, the launcher that
// starts it detached, the detail service and the version file the build writes.
class ZRHelperBundle {
public:
    ZRHelperBundle() = delete;

    static QString bundleIdentifier() { return QStringLiteral("info.vantorex.ZelmorHelper"); }
    static QString executableName() { return QStringLiteral("ZelmorHelper"); }
    static QString launcherName() { return QStringLiteral("ZelmorHelperLauncher"); }
    static QString versionFileName() { return QStringLiteral("ZelmorHelper.version"); }

    // The folder of the running program.
    static QString mainBundlePath();

    // The build number in the bundle's version file, read from disk now: its first
    // line without surrounding blanks. None when the file cannot be read or is empty.
    static std::optional<QString> readBuildVersion(const QString& bundlePath);
};
