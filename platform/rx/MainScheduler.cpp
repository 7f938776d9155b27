#include "platform/rx/MainScheduler.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/rx/MainThread.h"

namespace platform::rx {

Scheduler::TimePoint MainScheduler::now() const
{
    return std::chrono::duration_cast<TimePoint>(std::chrono::steady_clock::now().time_since_epoch());
}

Disposable MainScheduler::schedule(Action action)
{
    auto [handle, block] = detail::cancelableAction(std::move(action));
    DispatchQueue::main().async(std::move(block));
    return handle;
}

Disposable MainScheduler::scheduleAfter(Duration delay, Action action)
{
    auto [handle, block] = detail::cancelableAction(std::move(action));
    DispatchQueue::main().asyncAfter(std::max(delay, Duration::zero()), std::move(block));
    return handle;
}

bool MainScheduler::isCurrent() const
{
    return detail::isMainThread();
}

} // namespace platform::rx
