#include "platform/foundation/DispatchSemaphore.h"

namespace platform {

DispatchSemaphore::DispatchSemaphore(int value) : m_value(value < 0 ? 0 : value) {}

void DispatchSemaphore::signal()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_value;
    }
    m_signalled.notify_one();
}

void DispatchSemaphore::wait()
{
    std::unique_lock lock(m_mutex);
    m_signalled.wait(lock, [this] { return m_value > 0; });
    --m_value;
}

bool DispatchSemaphore::wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_signalled.wait_for(lock, timeout, [this] { return m_value > 0; })) return false;
    --m_value;
    return true;
}

} // namespace platform
