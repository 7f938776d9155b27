#pragma once

#include <mutex>
#include <optional>

namespace ZelmorUI {

// Synchronisation with the web service. There is no service here: a request is
// recorded (how many, the last delay asked for) and nothing else happens.
class SyncManager {
public:
    void dispatchSyncRequestWithDelay(double seconds);

    int syncRequestCount() const;
    std::optional<double> lastRequestedDelay() const;

private:
    mutable std::mutex m_mutex;
    int m_requestCount = 0;
    std::optional<double> m_lastDelay;
};

}  // namespace ZelmorUI
