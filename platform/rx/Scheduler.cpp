#include "platform/rx/Scheduler.h"

#include <atomic>

namespace platform::rx::detail {

std::pair<Disposable, Scheduler::Action> cancelableAction(Scheduler::Action action)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    Disposable handle = Disposable::create([cancelled] { cancelled->store(true); });
    return {handle, [cancelled, action = std::move(action)] {
                if (!cancelled->load()) action();
            }};
}

} // namespace platform::rx::detail
