#include "platform/rx/OperationQueueScheduler.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"

namespace platform::rx {

OperationQueueScheduler::OperationQueueScheduler(OperationQueue* queue) : m_queue(queue) {}

Scheduler::TimePoint OperationQueueScheduler::now() const
{
    return std::chrono::duration_cast<TimePoint>(std::chrono::steady_clock::now().time_since_epoch());
}

Disposable OperationQueueScheduler::schedule(Action action)
{
    auto [handle, block] = detail::cancelableAction(std::move(action));
    if (OperationQueue* queue = m_queue.data()) queue->addOperation(std::move(block));
    return handle;
}

Disposable OperationQueueScheduler::scheduleAfter(Duration delay, Action action)
{
    auto [handle, block] = detail::cancelableAction(std::move(action));
    DispatchQueue::main().asyncAfter(std::max(delay, Duration::zero()),
                                     [queue = m_queue, block = std::move(block)]() mutable {
                                         if (queue) queue->addOperation(std::move(block));
                                     });
    return handle;
}

} // namespace platform::rx
