#pragma once

#include "platform/rx/Scheduler.h"
#include "platform/rx/Schedulers.h"

#include <concepts>
#include <memory>

namespace platform {
class OperationQueue;
}

namespace ZelmorUI {

// Where long-running work runs: the window's operation queue, or a scheduler in its
// place (tests put one on virtual time).
class WorkQueue {
public:
    WorkQueue(platform::OperationQueue* queue) : m_scheduler(platform::rx::Schedulers::operationQueue(queue))
    {
    }
    WorkQueue(platform::rx::SchedulerPtr scheduler) : m_scheduler(std::move(scheduler)) {}
    template <typename S>
    requires std::derived_from<S, platform::rx::Scheduler> WorkQueue(std::shared_ptr<S> scheduler)
        : m_scheduler(std::move(scheduler))
    {
    }

    const platform::rx::SchedulerPtr& scheduler() const { return m_scheduler; }

private:
    platform::rx::SchedulerPtr m_scheduler;
};

} // namespace ZelmorUI
