#pragma once

#include "platform/workspace/RunningApplication.h"

#include <QList>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace ZelmorLegacy {

// Process and desktop services the three programs share.
class ZRHelper {
public:
    ZRHelper() = delete;

    // The program a process runs, from /proc/<pid>/exe (without the kernel's
    // " (deleted)" mark when the file was replaced since); none when unreadable.
    static std::optional<QString> getPathForProcess(pid_t pid);

    // Whether the desktop's accessibility bus answers (org.a11y.Bus GetAddress on the
    // session bus, waiting at most half a second) and the desktop's accessibility
    // is switched on (org.a11y.Status IsEnabled, which follows the desktop's
    // toolkit-accessibility setting, or a screen reader). Tests set the answer instead.
    // The answer is kept for five seconds: the sampler asks on every sample.
    static bool accessibilityAvailable();
    // Setting or clearing the override also forgets the kept answer.
    static void setAccessibilityAvailableOverride(std::optional<bool> available);

    // Opens the desktop's accessibility settings with the first settings tool found
    // on PATH; false (and a log line) when there is none or it cannot start.
    static bool openAccessibilityPreferencePane();

    static QString mainAppBundleIdentifierForLaunching();

    // The desktop needs no registration of the tracker; kept so callers read alike.
    static void registerHelper();

    // Starts the tracker's program directly (no shell), detached, unless one of this
    // user's trackers already runs; true when it started one.
    static bool startHelper();

    // This user's processes that run exactly the tracker's program (helperExecutablePath(),
    // or the given program), with the program's folder as bundle address.
    static QList<platform::workspace::RunningApplicationHandle> runningHelpers();
    static QList<platform::workspace::RunningApplicationHandle> runningHelpers(const QString& program);

    // Whether the process is still this user's and still runs the program it ran
    // when it was found: a process id may be taken by another program after an exit.
    static bool isStillRunning(const platform::workspace::RunningApplicationHandle& helper);
    // Asks the tracker to quit (SIGTERM), after checking again that the process is
    // the one found; false when it is not or the signal cannot be sent.
    static bool terminate(const platform::workspace::RunningApplicationHandle& helper);

    // The short version of the tracker in a bundle folder: the second line of its
    // version file, or none.
    static std::optional<QString> shortVersionOfBundle(const QString& folder);

    // The tracker's program: "ZelmorHelper" beside the running program, unless set.
    static QString helperExecutablePath();
    static void setHelperExecutablePath(std::optional<QString> path);
};

} // namespace ZelmorLegacy
