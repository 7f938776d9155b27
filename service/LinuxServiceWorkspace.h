#pragma once

#include "service/ServiceWorkspace.h"

// The workspace of the platform layer: running applications from /proc, bundles
// as the desktop entries under the XDG data folders.
class LinuxServiceWorkspace : public ServiceWorkspace {
public:
    platform::workspace::RunningApplicationHandle runningApplication(pid_t processIdentifier) override;
    std::optional<QUrl> urlForApplication(const QString& bundleIdentifier) override;
};
