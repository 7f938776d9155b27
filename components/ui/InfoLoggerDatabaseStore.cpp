#include "components/ui/InfoLoggerDatabaseStore.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/SampleDataGenerator.h"

#include <SQLiteCpp/Statement.h>

namespace ZelmorUI {

InfoLoggerDatabaseStore::InfoLoggerDatabaseStore(DatabaseProvider database) : m_database(std::move(database))
{
}

std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> InfoLoggerDatabaseStore::database() const
{
    if (m_database) return m_database();
    auto wrapper = DatabaseWrapper::sharedInstance();
    // A store that could not be opened is tried again now and then: the loop keeps
    // its records meanwhile and writes them once it opens.
    if (!wrapper) wrapper = DatabaseWrapper::reopenSharedInstanceIfFailed(std::chrono::minutes(1));
    return wrapper ? wrapper->db() : nullptr;
}

bool InfoLoggerDatabaseStore::isAvailable()
{
    return database() != nullptr;
}

bool InfoLoggerDatabaseStore::commit(std::vector<InfoLoggerActivityRecord*>& records)
{
    auto db = database();
    if (!db) return false;
    std::vector<std::pair<InfoLoggerActivityRecord*, int64_t>> inserted;
    bool settlesSampleData = false;
    const bool written =
        db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            inserted.clear();
            settlesSampleData = false;
            std::optional<int64_t> deviceID;
            for (InfoLoggerActivityRecord* record : records) {
                const double start = ZelmorDatabase::referenceSecondsFromDateTime(record->start);
                const double end = std::max(start, ZelmorDatabase::referenceSecondsFromDateTime(record->end));
                if (record->storeIdentifier) {
                    auto& update =
                        m.statement("UPDATE app_activities SET end_date = MAX(start_date, ?) WHERE id = ?");
                    update.bind(1, end);
                    update.bind(2, static_cast<int64_t>(*record->storeIdentifier));
                    update.exec();
                    continue;
                }
                if (!deviceID) deviceID = m.currentDevice().id;
                ZelmorDatabase::AppActivity activity;
                activity.startDate = start;
                activity.endDate = end;
                activity.bundleIdentifier = record->bundleIdentifier.value_or(QString());
                if (!record->applicationName.isEmpty()) activity.applicationName = record->applicationName;
                activity.windowTitle = record->windowTitle;
                activity.path = record->documentPath;
                activity.documentTitle = record->documentTitle;
                activity.pathComponents = record->pathComponents.value_or(QStringList());
                activity.isPrivate = record->privateActivity;
                activity.deviceID = deviceID;
                inserted.emplace_back(record, m.insertAppActivity(activity));
            }
            // The first activity of the user's own ends the sample week, in the same transaction.
            if (!inserted.empty() && !m_sampleDataSettled) {
                SampleDataGenerator::removeSampleActivitiesIfPresent(m);
                settlesSampleData = true;
            }
        });
    // Identifiers only count once the transaction is in.
    if (!written) return false;
    if (settlesSampleData) m_sampleDataSettled = true;
    for (auto& [record, id] : inserted)
        record->storeIdentifier = id;
    return true;
}

} // namespace ZelmorUI
