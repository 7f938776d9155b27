#pragma once

#include "platform/rx/Scheduler.h"

namespace platform::rx {

// Runs work on the calling thread: at once when nothing of this scheduler runs on the
// thread, otherwise after the running work returns, in the order scheduled (so work
// scheduled from inside work does not nest).
class CurrentThreadScheduler final : public Scheduler {
public:
    TimePoint now() const override;
    Disposable schedule(Action action) override;
    // Blocks the calling thread for the delay; meant for background threads.
    Disposable scheduleAfter(Duration delay, Action action) override;
    bool isCurrent() const override { return true; }
};

} // namespace platform::rx
