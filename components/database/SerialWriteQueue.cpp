#include "components/database/SerialWriteQueue.h"

namespace ZelmorDatabase {

SerialWriteQueue::SerialWriteQueue() : m_thread([this] { run(); }) {}

SerialWriteQueue::~SerialWriteQueue()
{
    stop();
}

bool SerialWriteQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return false;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

void SerialWriteQueue::waitUntilIdle()
{
    if (isQueueThread()) return;  // a job waiting for itself would never return
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void SerialWriteQueue::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping && !m_thread.joinable()) return;
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable() && !isQueueThread()) m_thread.join();
}

void SerialWriteQueue::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                m_idle.notify_all();
                return;  // stopping, and nothing left to run
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_running = true;
        }
        job();
        {
            std::lock_guard lock(m_mutex);
            m_running = false;
            if (m_jobs.empty()) m_idle.notify_all();
        }
    }
}

}  // namespace ZelmorDatabase
