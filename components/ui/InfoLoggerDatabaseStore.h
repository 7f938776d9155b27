#pragma once

#include "components/ui/InfoLoggerActivityStore.h"

#include <functional>
#include <memory>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// The sampling loop's records as application activities of the activity store.
// The first commit of the user's own activities removes the sample activities
// and time entries.
class InfoLoggerDatabaseStore : public InfoLoggerActivityStore {
public:
    using DatabaseProvider = std::function<std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>()>;
    // Without a provider the store of DatabaseWrapper.sharedInstance is used.
    explicit InfoLoggerDatabaseStore(DatabaseProvider database = {});

    bool commit(std::vector<InfoLoggerActivityRecord*>& records) override;
    bool isAvailable() override;

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> database() const;
    DatabaseProvider m_database;
    // Sample data was looked at in a commit that went through; the loop's thread only.
    bool m_sampleDataSettled = false;
};

} // namespace ZelmorUI
