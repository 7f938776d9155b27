#pragma once

#include "platform/foundation/DispatchQueue.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

// Virtual time for DispatchQueue::asyncAfter. While an instance lives, every delayed
// block of the process waits on its clock instead of the steady clock: advance() moves
// that clock and hands each block that fell due to its queue, in due order (equal times
// in the order they were scheduled). Tests use it so that a delay is checked by the
// time it was set for, never by how long a busy machine took. One instance at a time.
class VirtualDelays {
public:
    VirtualDelays();
    ~VirtualDelays();
    VirtualDelays(const VirtualDelays&) = delete;
    VirtualDelays& operator=(const VirtualDelays&) = delete;

    // Time passed on this clock since it was installed.
    std::chrono::milliseconds now() const;
    // Moves the clock forward and queues every block due by then (asynchronously, on
    // its own queue). Answers how many were released.
    std::size_t advance(std::chrono::milliseconds by);

    std::size_t pendingCount() const;
    // Drops every pending block without running it.
    void discardPending();
    // The delay, from now, of the next pending block.
    std::optional<std::chrono::milliseconds> nextDue() const;

    // The installed instance, if any (DispatchQueue asks it).
    static VirtualDelays* installed();
    void add(std::chrono::milliseconds delay, DispatchQueue queue, DispatchQueue::Block block);

private:
    struct Entry {
        DispatchQueue queue;
        DispatchQueue::Block block;
    };
    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_now{0};
    std::size_t m_sequence = 0;
    std::map<std::pair<std::chrono::milliseconds, std::size_t>, Entry> m_entries;
};

} // namespace platform
