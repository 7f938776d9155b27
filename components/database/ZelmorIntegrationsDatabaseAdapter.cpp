#include "components/database/ZelmorIntegrationsDatabaseAdapter.h"

namespace ZelmorDatabase {

ZelmorIntegrationsDatabaseAdapter::ZelmorIntegrationsDatabaseAdapter(
    std::shared_ptr<PotentiallyMutableDatabase> db)
    : m_db(std::move(db))
{
}

std::vector<Integration> ZelmorIntegrationsDatabaseAdapter::integrations() const
{
    if (!m_db) return {};
    return m_db->integrations();
}

Integration ZelmorIntegrationsDatabaseAdapter::insertIntegration(DatabaseMutator& mutator,
                                                                 const Integration& integration)
{
    return mutator.insertIntegration(integration);
}

}  // namespace ZelmorDatabase
