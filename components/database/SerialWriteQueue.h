#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ZelmorDatabase {

// One thread that runs jobs one after another, in the order they were posted.
// Stopping runs what is still queued first, so no accepted write is dropped.
class SerialWriteQueue {
public:
    SerialWriteQueue();
    ~SerialWriteQueue();
    SerialWriteQueue(const SerialWriteQueue&) = delete;
    SerialWriteQueue& operator=(const SerialWriteQueue&) = delete;

    // False once the queue has stopped; the job is then not run.
    bool post(std::function<void()> job);

    // Returns when every job posted before the call has run.
    void waitUntilIdle();

    void stop();

    bool isQueueThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;  // a job is executing
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace ZelmorDatabase
