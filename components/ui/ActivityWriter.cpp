#include "components/ui/ActivityWriter.h"

namespace ZelmorUI {

const QString ActivityWriter::flushAndSyncFinishedNotification =
    QStringLiteral("info.vantorex.Zelmor2.ActivityWriter.flushAndSyncFinished");

std::shared_ptr<OngoingTaskActivityManager> ActivityWriter::ongoingTaskActivityManager() const
{
    std::lock_guard lock(m_mutex);
    return m_ongoingTaskActivityManager;
}

void ActivityWriter::setOngoingTaskActivityManager(std::shared_ptr<OngoingTaskActivityManager> manager)
{
    std::lock_guard lock(m_mutex);
    m_ongoingTaskActivityManager = std::move(manager);
}

std::shared_ptr<PostSyncUpdater> ActivityWriter::postSyncUpdater() const
{
    std::lock_guard lock(m_mutex);
    return m_postSyncUpdater;
}

void ActivityWriter::setPostSyncUpdater(std::shared_ptr<PostSyncUpdater> updater)
{
    std::lock_guard lock(m_mutex);
    m_postSyncUpdater = std::move(updater);
}

}  // namespace ZelmorUI
