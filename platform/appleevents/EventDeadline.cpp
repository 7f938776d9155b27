#include "platform/appleevents/EventDeadline.h"

#include <algorithm>

namespace platform::appleevents {

namespace {

thread_local std::optional<EventDeadline::Clock::time_point> tl_deadline;

} // namespace

EventDeadline::EventDeadline(Clock::time_point deadline) : m_previous(tl_deadline)
{
    // An inner scope never extends an outer one.
    tl_deadline = m_previous ? std::min(*m_previous, deadline) : deadline;
}

EventDeadline::~EventDeadline()
{
    tl_deadline = m_previous;
}

std::optional<EventDeadline::Clock::time_point> EventDeadline::current()
{
    return tl_deadline;
}

std::chrono::milliseconds EventDeadline::bound(std::chrono::milliseconds timeout)
{
    if (!tl_deadline) return timeout;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*tl_deadline - Clock::now());
    return std::clamp(left, std::chrono::milliseconds(0), timeout);
}

} // namespace platform::appleevents
