#pragma once

#include "platform/rx/Scheduler.h"

namespace platform {
class OperationQueue;
}

namespace platform::rx {

// The schedulers stream code names. Code takes Schedulers::main() at the moment it
// builds a stream, so a test that puts a virtual-time scheduler in place (with
// ScopedMainScheduler) before building gets every timed step on virtual time.
class Schedulers {
public:
    static SchedulerPtr main();
    static SchedulerPtr currentThread();
    static SchedulerPtr operationQueue(OperationQueue* queue);

    // Puts scheduler in place of main() (nullptr: back to the Qt event loop) and
    // returns the one it replaced.
    static SchedulerPtr setMain(SchedulerPtr scheduler);
};

// Replaces Schedulers::main() for one scope.
class ScopedMainScheduler {
public:
    explicit ScopedMainScheduler(SchedulerPtr scheduler)
        : m_previous(Schedulers::setMain(std::move(scheduler)))
    {
    }
    ~ScopedMainScheduler() { Schedulers::setMain(m_previous); }
    ScopedMainScheduler(const ScopedMainScheduler&) = delete;
    ScopedMainScheduler& operator=(const ScopedMainScheduler&) = delete;

private:
    SchedulerPtr m_previous;
};

} // namespace platform::rx
