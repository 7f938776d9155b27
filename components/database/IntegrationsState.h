#pragma once

#include "components/database/Identifier.h"
#include "components/database/Integration.h"
#include "components/database/IntegrationProject.h"

#include <SQLiteCpp/Database.h>

#include <map>
#include <memory>
#include <vector>

namespace ZelmorDatabase {

// The integrations that the Integrations pane lists, and the others: those set
// up on another computer (their configuration names another device), which are
// consulted only to decide whether a kind can be added here.
class IntegrationsState {
public:
    static std::shared_ptr<const IntegrationsState> fetch(SQLite::Database& connection);

    const std::map<Identifier<Integration>, Integration>& integrations() const { return m_integrations; }
    const std::map<Identifier<Integration>, Integration>& otherIntegrations() const
    {
        return m_otherIntegrations;
    }
    // The lists of an integration, hidden ones included.
    std::vector<IntegrationProject> projects(Identifier<Integration> integration) const;

    // The configuration key that names the computer an integration belongs to.
    static constexpr const char* kDeviceKey = "deviceUUID";

private:
    std::map<Identifier<Integration>, Integration> m_integrations;
    std::map<Identifier<Integration>, Integration> m_otherIntegrations;
    std::multimap<int64_t, IntegrationProject> m_projects;
};

} // namespace ZelmorDatabase
