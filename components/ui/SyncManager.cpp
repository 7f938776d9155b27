#include "components/ui/SyncManager.h"

namespace ZelmorUI {

void SyncManager::dispatchSyncRequestWithDelay(double seconds)
{
    std::lock_guard lock(m_mutex);
    ++m_requestCount;
    m_lastDelay = seconds;
}

int SyncManager::syncRequestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requestCount;
}

std::optional<double> SyncManager::lastRequestedDelay() const
{
    std::lock_guard lock(m_mutex);
    return m_lastDelay;
}

}  // namespace ZelmorUI
