#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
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

    // Runs the jobs still queued, then ends the thread. Also safe from a job on
    // the queue itself (a job that drops the last reference to the store).
    void stop();

    bool isQueueThread() const { return std::this_thread::get_id() == m_threadID; }

private:
    // Shared with the thread, so it outlives a queue stopped from its own thread.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<std::function<void()>> jobs;
        bool running = false; // a job is executing
        bool stopping = false;
    };
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
    std::thread::id m_threadID;
};

}  // namespace ZelmorDatabase
