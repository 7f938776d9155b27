#include "components/database/SerialWriteQueue.h"

namespace ZelmorDatabase {

SerialWriteQueue::SerialWriteQueue()
    : m_state(std::make_shared<State>()), m_thread([state = m_state] { run(state); }),
      m_threadID(m_thread.get_id())
{
}

SerialWriteQueue::~SerialWriteQueue()
{
    stop();
}

bool SerialWriteQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->stopping) return false;
        m_state->jobs.push_back(std::move(job));
    }
    m_state->wake.notify_one();
    return true;
}

void SerialWriteQueue::waitUntilIdle()
{
    if (isQueueThread()) return; // a job waiting for itself would never return
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return m_state->jobs.empty() && !m_state->running; });
}

void SerialWriteQueue::stop()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_one();
    if (!m_thread.joinable()) return;
    if (!isQueueThread()) {
        m_thread.join();
        return;
    }
    // On the queue's own thread: run the rest here, while the owner still
    // exists, and let the thread end by itself once the current job returns.
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->jobs.empty()) break;
            job = std::move(m_state->jobs.front());
            m_state->jobs.pop_front();
        }
        job();
    }
    m_thread.detach();
}

void SerialWriteQueue::run(const std::shared_ptr<State>& state)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
            if (state->jobs.empty()) {
                state->idle.notify_all();
                return; // stopping, and nothing left to run
            }
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
            state->running = true;
        }
        job();
        job = nullptr; // what the job held goes now, still counted as running
        {
            std::lock_guard lock(state->mutex);
            state->running = false;
            if (state->jobs.empty()) state->idle.notify_all();
        }
    }
}

}  // namespace ZelmorDatabase
