#pragma once

#include "components/ui/PostSyncUpdater.h"

#include <QString>

#include <memory>
#include <mutex>

namespace ZelmorUI {

class OngoingTaskActivityManager;

// The writer of the running time entry and of what the sampling loop records.
// Holds the running-entry manager and the post-sync updater; both are set by
// their owners.
class ActivityWriter {
public:
    // Posted when a flush asked for by the sampling loop's shutdown has finished.
    static const QString flushAndSyncFinishedNotification;

    std::shared_ptr<OngoingTaskActivityManager> ongoingTaskActivityManager() const;
    void setOngoingTaskActivityManager(std::shared_ptr<OngoingTaskActivityManager> manager);

    std::shared_ptr<PostSyncUpdater> postSyncUpdater() const;
    void setPostSyncUpdater(std::shared_ptr<PostSyncUpdater> updater);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<OngoingTaskActivityManager> m_ongoingTaskActivityManager;
    std::shared_ptr<PostSyncUpdater> m_postSyncUpdater;
};

}  // namespace ZelmorUI
