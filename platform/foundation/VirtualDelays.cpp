#include "platform/foundation/VirtualDelays.h"

#include <QtGlobal>

#include <atomic>
#include <vector>

namespace platform {

namespace {
std::atomic<VirtualDelays*> installedInstance{nullptr};
}

VirtualDelays::VirtualDelays()
{
    VirtualDelays* expected = nullptr;
    if (!installedInstance.compare_exchange_strong(expected, this))
        qFatal("VirtualDelays: another instance is installed");
}

VirtualDelays::~VirtualDelays()
{
    installedInstance.store(nullptr);
}

VirtualDelays* VirtualDelays::installed()
{
    return installedInstance.load();
}

std::chrono::milliseconds VirtualDelays::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void VirtualDelays::add(std::chrono::milliseconds delay, DispatchQueue queue, DispatchQueue::Block block)
{
    std::lock_guard lock(m_mutex);
    // Saturate instead of overflowing into the past.
    const auto due =
        delay > std::chrono::milliseconds::max() - m_now ? std::chrono::milliseconds::max() : m_now + delay;
    m_entries.emplace(std::make_pair(due, m_sequence++), Entry{std::move(queue), std::move(block)});
}

std::size_t VirtualDelays::advance(std::chrono::milliseconds by)
{
    std::vector<Entry> due;
    {
        std::lock_guard lock(m_mutex);
        const auto target =
            by > std::chrono::milliseconds::max() - m_now ? std::chrono::milliseconds::max() : m_now + by;
        while (!m_entries.empty() && m_entries.begin()->first.first <= target) {
            due.push_back(std::move(m_entries.begin()->second));
            m_entries.erase(m_entries.begin());
        }
        m_now = target;
    }
    for (Entry& entry : due)
        entry.queue.async(std::move(entry.block));
    return due.size();
}

std::size_t VirtualDelays::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

void VirtualDelays::discardPending()
{
    decltype(m_entries) dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_entries);
    }
}

std::optional<std::chrono::milliseconds> VirtualDelays::nextDue() const
{
    std::lock_guard lock(m_mutex);
    if (m_entries.empty()) return std::nullopt;
    return m_entries.begin()->first.first - m_now;
}

} // namespace platform
