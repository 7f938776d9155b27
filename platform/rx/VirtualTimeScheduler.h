#pragma once

#include "platform/rx/Scheduler.h"

#include <cstdint>
#include <thread>
#include <vector>

namespace platform::rx {

// Time that a test moves by hand. Work runs only inside advanceBy/advanceTo/run, in
// order of due time, work due at the same time in the order it was scheduled. Work
// scheduled while advancing runs in the same advance when it falls due within it.
// Single-threaded: schedule and advance on the thread that made it.
class VirtualTimeScheduler final : public Scheduler {
public:
    explicit VirtualTimeScheduler(TimePoint start = TimePoint::zero());

    TimePoint now() const override { return m_now; }
    Disposable schedule(Action action) override;
    Disposable scheduleAfter(Duration delay, Action action) override;
    // On the thread that made the scheduler, like the main thread for the main scheduler.
    bool isCurrent() const override;

    void advanceBy(Duration amount);
    // Runs what falls due up to time (no step back: an earlier time runs what is due now).
    void advanceTo(TimePoint time);
    // Runs everything scheduled, also what that schedules, and stops at the last due time.
    void run();

    // Scheduled, not yet run and not cancelled.
    std::size_t pendingCount() const;

private:
    struct Item {
        TimePoint due;
        std::uint64_t sequence = 0;
        Action action;
        Disposable handle;
    };

    bool runNextDueBy(TimePoint limit);

    TimePoint m_now;
    std::uint64_t m_nextSequence = 0;
    std::vector<Item> m_items;
    std::thread::id m_thread;
};

} // namespace platform::rx
