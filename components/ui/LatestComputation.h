#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class OperationQueue;
}

namespace ZelmorUI {

// The schedule of a holder that computes on a queue: only while active, only when
// an input changed since the last computation, and only the newest: starting a
// computation cancels one still queued, and a result that was overtaken by newer
// input is dropped. Main thread, except for the work itself.
class LatestComputation {
public:
    // Work for the queue; it returns what to run on the main thread with its result.
    using Work = std::function<std::function<void()>()>;
    // Takes the inputs (main thread) and makes the work; none while an input is missing.
    using Prepare = std::function<std::optional<Work>()>;

    // Without a queue the work runs at once, on the main thread.
    LatestComputation(platform::OperationQueue* queue, Prepare prepare);
    ~LatestComputation();
    LatestComputation(const LatestComputation&) = delete;
    LatestComputation& operator=(const LatestComputation&) = delete;

    // An input changed: compute again when active.
    void invalidate();
    void setActive(bool active);
    bool isActive() const;
    // While held, changes are only noted (a holder subscribing to its inputs).
    void setHeld(bool held);

private:
    struct State;
    void run();
    std::shared_ptr<State> m_state;
};

} // namespace ZelmorUI
