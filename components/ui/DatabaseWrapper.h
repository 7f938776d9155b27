#pragma once

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/ActivityWriter.h"
#include "components/ui/SampleDataGenerator.h"
#include "components/ui/SyncManager.h"

#include <QString>

#include <chrono>
#include <memory>
#include <mutex>

namespace ZelmorUI {

// The programs' way to the activity store.
class DatabaseWrapper {
public:
    // How many automatic backups are kept; the oldest go first.
    static constexpr int kAutomaticBackupsKept = 5;

    // The shared store, opened at the default path on first use. Absent when it
    // could not be opened (the error has then been presented, once) or after it
    // was set to absent; every caller then returns early.
    static std::shared_ptr<DatabaseWrapper> sharedInstance();
    static void setSharedInstance(std::shared_ptr<DatabaseWrapper> wrapper);
    // When the shared store could not be opened: tries again, at most once per
    // `interval` (a failed attempt presents its error again), so that a store the
    // user repaired or restored is taken up without a restart. A store set to
    // absent on purpose stays absent. Answers the shared instance.
    static std::shared_ptr<DatabaseWrapper> reopenSharedInstanceIfFailed(std::chrono::milliseconds interval);

    // Posted on the default notification centre (no object, no user info) when
    // the main application wants what is written to reach the store: before its
    // main window is made and when it terminates.
    static QString FlushRequestedNotification();

    // "<data folder>/Zelmor.sqlite".
    static QString defaultStorePath();

    // Opens the store at `path`; throws ZelmorDatabase::StoreError.
    static std::shared_ptr<DatabaseWrapper> open(const QString& path);

    explicit DatabaseWrapper(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db);

    const std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>& db() const { return m_db; }
    SyncManager& syncManager() { return m_syncManager; }

    std::shared_ptr<ActivityWriter> activityWriter() const;
    void setActivityWriter(std::shared_ptr<ActivityWriter> writer);

    // Writes a backup into the "Backups" folder beside the store and keeps the
    // newest few. Answers the backup's path, or an empty text when it failed (logged).
    QString createAutomaticBackup();
    QString backupsDirectory() const;

    // True while the store holds sample activities and none of the user's own.
    bool usingSampleData() const;

    // See SampleDataGenerator::generateSampleDataIfNeeded; throws StoreError.
    bool generateSampleDataIfNeeded(const SampleDataSources& sampleDataSources);

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    SyncManager m_syncManager;
    mutable std::mutex m_mutex;
    std::shared_ptr<ActivityWriter> m_activityWriter;
    std::mutex m_backupMutex;
};

} // namespace ZelmorUI
