#pragma once

#include "platform/workspace/RunningApplication.h"

#include <QList>

#include <chrono>
#include <functional>

namespace ZelmorLegacy {

// Replaces running trackers with a fresh one. A new tracker that starts while an
// old one still holds the recording lock quits at once, and two that both get
// going record every minute twice: the new one starts only once every old one
// has exited, and none starts when one is still there after the wait.
class ZRHelperRestart {
public:
    ZRHelperRestart() = delete;

    static constexpr std::chrono::milliseconds kMaximumWait{5000};
    static constexpr std::chrono::milliseconds kPollInterval{100};

    // What the restart does to processes; tests replace it.
    struct Seams {
        std::function<bool(const platform::workspace::RunningApplicationHandle&)> terminate;
        std::function<bool(const platform::workspace::RunningApplicationHandle&)> isStillRunning;
        std::function<bool()> startHelper;
    };
    // ZRHelper's terminate, isStillRunning and startHelper.
    static Seams systemSeams();

    using Completion = std::function<void(bool started)>;

    // Asks every tracker to quit and returns at once; on the main queue it then
    // looks every kPollInterval whether they have gone, and starts a tracker when
    // they all have, within kMaximumWait. completion (when set) learns whether one
    // started.
    static void terminateThenStart(const QList<platform::workspace::RunningApplicationHandle>& helpers,
                                   Completion completion = {}, Seams seams = systemSeams());
};

} // namespace ZelmorLegacy
