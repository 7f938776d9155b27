#pragma once

#include "components/database/DatabaseMutator.h"
#include "components/database/Integration.h"
#include "components/database/PotentiallyMutableDatabase.h"

#include <memory>
#include <vector>

namespace ZelmorDatabase {

// The store as the integrations component sees it: the database itself and
// its integrations.
class ZelmorIntegrationsDatabaseAdapter {
public:
    explicit ZelmorIntegrationsDatabaseAdapter(std::shared_ptr<PotentiallyMutableDatabase> db);

    const std::shared_ptr<PotentiallyMutableDatabase>& db() const { return m_db; }

    // The live integrations, oldest first.
    std::vector<Integration> integrations() const;
    // Inside a mutation of db().
    static Integration insertIntegration(DatabaseMutator& mutator, const Integration& integration);

private:
    std::shared_ptr<PotentiallyMutableDatabase> m_db;
};

}  // namespace ZelmorDatabase
