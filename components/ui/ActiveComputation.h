#pragma once

#include "components/ui/LatestComputation.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class OperationQueue;
}

namespace ZelmorUI {

// The schedule of a holder that computes on a queue: only while active and only
// when an input changed since the last computation; the newest input wins (a
// LatestComputation runs the work). Work still pending when the holder becomes
// inactive is dropped and done again on the next activation. Main thread, except
// for the work itself.
class ActiveComputation {
public:
    // Work for the queue; it returns what to run on the main thread with its result.
    using Work = std::function<std::function<void()>()>;
    // Takes the inputs (main thread) and makes the work; none while an input is missing.
    using Prepare = std::function<std::optional<Work>()>;

    // Without a queue the work runs at once, on the main thread.
    ActiveComputation(platform::OperationQueue* queue, Prepare prepare);
    ActiveComputation(const ActiveComputation&) = delete;
    ActiveComputation& operator=(const ActiveComputation&) = delete;

    // An input changed: compute again when active.
    void invalidate();
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // While held, changes are only noted (a holder subscribing to its inputs).
    void setHeld(bool held);

private:
    void run();

    Prepare m_prepare;
    bool m_active = false;
    bool m_dirty = true;
    bool m_held = false;
    bool m_pending = false; // started and not yet delivered
    LatestComputation m_latest;
};

} // namespace ZelmorUI
