#pragma once

#include "platform/rx/Scheduler.h"

namespace platform::rx {

// Runs work on the Qt event loop of the main thread, in the order it was scheduled.
class MainScheduler final : public Scheduler {
public:
    TimePoint now() const override;
    Disposable schedule(Action action) override;
    Disposable scheduleAfter(Duration delay, Action action) override;
    bool isCurrent() const override;
};

} // namespace platform::rx
