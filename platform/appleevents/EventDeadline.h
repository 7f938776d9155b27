#pragma once

#include <chrono>
#include <optional>

namespace platform::appleevents {

// A deadline for every event sent on this thread while the scope lives: each
// waits at most until then, and one sent after it fails at once with
// errors::timedOut. The detail service gives each request its own, so that an
// application that does not answer holds up no request for another one.
class EventDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit EventDeadline(Clock::time_point deadline);
    ~EventDeadline();
    EventDeadline(const EventDeadline&) = delete;
    EventDeadline& operator=(const EventDeadline&) = delete;

    // The innermost deadline of this thread, if any.
    static std::optional<Clock::time_point> current();

    // `timeout`, cut to what is left of the current deadline (zero once it has passed).
    static std::chrono::milliseconds bound(std::chrono::milliseconds timeout);

private:
    std::optional<Clock::time_point> m_previous;
};

} // namespace platform::appleevents
