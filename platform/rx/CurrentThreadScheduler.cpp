#include "platform/rx/CurrentThreadScheduler.h"

#include <deque>
#include <thread>

namespace platform::rx {

namespace {

struct Trampoline {
    bool running = false;
    std::deque<Scheduler::Action> queue;
};

thread_local Trampoline t_trampoline;

} // namespace

Scheduler::TimePoint CurrentThreadScheduler::now() const
{
    return std::chrono::duration_cast<TimePoint>(std::chrono::steady_clock::now().time_since_epoch());
}

Disposable CurrentThreadScheduler::schedule(Action action)
{
    auto [handle, block] = detail::cancelableAction(std::move(action));
    Trampoline& trampoline = t_trampoline;
    if (trampoline.running) {
        trampoline.queue.push_back(std::move(block));
        return handle;
    }
    trampoline.running = true;
    struct Reset {
        Trampoline& trampoline;
        ~Reset()
        {
            trampoline.running = false;
            trampoline.queue.clear();
        }
    } reset{trampoline};
    block();
    while (!trampoline.queue.empty()) {
        Action next = std::move(trampoline.queue.front());
        trampoline.queue.pop_front();
        next();
    }
    return handle;
}

Disposable CurrentThreadScheduler::scheduleAfter(Duration delay, Action action)
{
    if (delay > Duration::zero()) std::this_thread::sleep_for(delay);
    return schedule(std::move(action));
}

} // namespace platform::rx
