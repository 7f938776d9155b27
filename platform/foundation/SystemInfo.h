#pragma once

#include <QString>

#include <optional>

namespace platform {

// What the running operating system says about itself, for diagnostic texts and
// for the few behaviours that depend on the system's version.
//
// On Linux the distribution's name and version come from os-release
// (/etc/os-release, else /usr/lib/os-release) and the kernel release from uname.
class SystemInfo {
public:
    struct Version {
        int major = 0;
        int minor = 0;
        int patch = 0;
        auto operator<=>(const Version&) const = default;
    };

    // Human-readable, one line: the distribution's name and version followed by
    // the kernel release, e.g. "Debian GNU/Linux 12 (bookworm) (Kernel 6.1.0-18-amd64)".
    static QString operatingSystemVersionString();

    // The distribution's version (VERSION_ID, e.g. "12" or "22.04"), or none when
    // os-release gives none that reads as numbers (rolling releases).
    static std::optional<Version> operatingSystemVersion();

    // Whether the system is at least the given version. A system without a
    // version number (a rolling release) counts as the newest.
    static bool isOperatingSystemAtLeast(const Version& version);

    // For tests: read os-release from another file (empty: the system's files
    // again), and put a version in place of the one os-release gives (none: the
    // file's again).
    static void setOsReleasePath(const QString& path);
    static void setOperatingSystemVersionOverride(std::optional<Version> version);
};

} // namespace platform
