#include "platform/rx/VirtualTimeScheduler.h"

#include <algorithm>

namespace platform::rx {

VirtualTimeScheduler::VirtualTimeScheduler(TimePoint start)
    : m_now(start), m_thread(std::this_thread::get_id())
{
}

Disposable VirtualTimeScheduler::schedule(Action action)
{
    return scheduleAfter(Duration::zero(), std::move(action));
}

Disposable VirtualTimeScheduler::scheduleAfter(Duration delay, Action action)
{
    auto [handle, block] = detail::cancelableAction(std::move(action));
    m_items.push_back(
        Item{m_now + std::max(delay, Duration::zero()), m_nextSequence++, std::move(block), handle});
    return handle;
}

bool VirtualTimeScheduler::isCurrent() const
{
    return std::this_thread::get_id() == m_thread;
}

void VirtualTimeScheduler::advanceBy(Duration amount)
{
    advanceTo(m_now + std::max(amount, Duration::zero()));
}

void VirtualTimeScheduler::advanceTo(TimePoint time)
{
    const TimePoint limit = std::max(time, m_now);
    while (runNextDueBy(limit)) {
    }
    m_now = limit;
}

void VirtualTimeScheduler::run()
{
    while (runNextDueBy(TimePoint::max())) {
    }
}

std::size_t VirtualTimeScheduler::pendingCount() const
{
    return std::count_if(m_items.begin(), m_items.end(),
                         [](const Item& item) { return !item.handle.isDisposed(); });
}

bool VirtualTimeScheduler::runNextDueBy(TimePoint limit)
{
    std::erase_if(m_items, [](const Item& item) { return item.handle.isDisposed(); });
    const auto next = std::min_element(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    if (next == m_items.end() || next->due > limit) return false;
    Item item = std::move(*next);
    m_items.erase(next);
    m_now = std::max(m_now, item.due);
    item.action();
    return true;
}

} // namespace platform::rx
