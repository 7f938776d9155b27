#pragma once

#include "service/ServiceWorkspace.h"

#include <QStringList>

// The workspace from /proc and the desktop entries under the XDG data folders.
// A process's bundle identifier is the id of the desktop entry that launched it
// (GIO_LAUNCHED_DESKTOP_FILE in its environment), else of the entry whose Exec
// names its executable, else the executable's file name.
class LinuxServiceWorkspace : public ServiceWorkspace {
public:
    platform::workspace::RunningApplicationHandle runningApplication(pid_t processIdentifier) override;
    std::optional<QUrl> urlForApplication(const QString& bundleIdentifier) override;

    // $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS/applications.
    static QStringList applicationDirectories();
};
