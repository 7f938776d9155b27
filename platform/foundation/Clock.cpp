#include "platform/foundation/Clock.h"

#include "platform/foundation/SystemClock.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<Clock*> replacement = nullptr;
}

Clock& Clock::current()
{
    if (Clock* clock = replacement.load()) return *clock;
    return SystemClock::instance();
}

Clock* Clock::setCurrent(Clock* clock)
{
    return replacement.exchange(clock);
}

} // namespace platform

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_Clock.cpp"
