#pragma once

#include "platform/rx/Disposable.h"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace platform::rx {

// Where and when stream work runs. Timed operators take one, so tests can run them
// on virtual time.
class Scheduler {
public:
    using Action = std::function<void()>;
    using Duration = std::chrono::milliseconds;
    // Time since the scheduler's own epoch; only differences mean anything.
    using TimePoint = std::chrono::milliseconds;

    virtual ~Scheduler() = default;

    virtual TimePoint now() const = 0;
    // Runs the action soon, after what was scheduled before it; the handle cancels it.
    virtual Disposable schedule(Action action) = 0;
    // Runs the action once the delay has passed (a negative delay counts as none).
    virtual Disposable scheduleAfter(Duration delay, Action action) = 0;
    // True when the caller already runs where this scheduler runs its work, so work
    // with nothing queued before it may run at once.
    virtual bool isCurrent() const = 0;
};

using SchedulerPtr = std::shared_ptr<Scheduler>;

namespace detail {
// The action wrapped so that it does nothing once the returned handle was disposed.
std::pair<Disposable, Scheduler::Action> cancelableAction(Scheduler::Action action);
} // namespace detail

} // namespace platform::rx
