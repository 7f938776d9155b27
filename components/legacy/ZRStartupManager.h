#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ZelmorLegacy {

// The tracker as a program started at login: an autostart desktop entry
// "info.vantorex.ZelmorHelper.desktop" in $XDG_CONFIG_HOME/autostart/ whose Exec
// runs ZRHelper::helperExecutablePath().
class ZRStartupManager {
public:
    ZRStartupManager() = delete;

    // True when the entry exists and the desktop has not been told to skip it
    // (Hidden=true or X-GNOME-Autostart-enabled=false).
    static bool shouldStartAtLogin();
    // Writes the entry (atomically) or removes it; false, with a log line, when that
    // failed, and the previous entry is then left as it was.
    static bool setShouldStartAtLogin(bool shouldStart);

    // The main application's name for the same setting.
    static bool shouldStartHelperAtLogin() { return shouldStartAtLogin(); }
    static bool setShouldStartHelperAtLogin(bool shouldStart) { return setShouldStartAtLogin(shouldStart); }

    // Points an entry whose Exec names no existing program (the tracker was moved or
    // reinstalled elsewhere) at the current tracker, keeping the entry's other keys.
    // True when it rewrote the entry.
    static bool migrateInvalidHelperLoginItems();

    static QString autostartEntryPath();

    // The Desktop Entry forms of an Exec value: one argument quoted and escaped, and
    // the arguments of a value read back (none when its quoting is broken).
    static QString execValue(const QString& program);
    static std::optional<QStringList> execArguments(const QString& value);
};

} // namespace ZelmorLegacy
