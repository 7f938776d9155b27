#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

// A counting semaphore: signal() adds one, wait() takes one or blocks until it can.
// Usable from any thread; waiting on the main thread blocks its event loop.
class DispatchSemaphore {
public:
    explicit DispatchSemaphore(int value = 0);

    DispatchSemaphore(const DispatchSemaphore&) = delete;
    DispatchSemaphore& operator=(const DispatchSemaphore&) = delete;

    void signal();
    void wait();
    // Returns true when it was signalled in time, false when the time-out passed first.
    bool wait(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_signalled;
    int m_value;
};

} // namespace platform
