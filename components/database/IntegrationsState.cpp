#include "components/database/IntegrationsState.h"

#include "components/database/EntityRows.h"
#include "components/database/StoreSchema.h"

#include <SQLiteCpp/Statement.h>

namespace ZelmorDatabase {

std::shared_ptr<const IntegrationsState> IntegrationsState::fetch(SQLite::Database& connection)
{
    auto state = std::make_shared<IntegrationsState>();
    QString thisDevice;
    {
        SQLite::Statement s(connection, "SELECT d.uuid FROM devices d JOIN metadata m ON m.key = ?"
                                        " AND d.id = CAST(m.value AS INTEGER)");
        s.bind(1, StoreSchema::kCurrentDeviceIDKey);
        if (s.executeStep()) thisDevice = rows::text(s.getColumn(0));
    }
    static const std::string sql = std::string("SELECT ") + rows::kIntegrationColumns +
                                   " FROM integrations WHERE deleted_at IS NULL ORDER BY id";
    SQLite::Statement s(connection, sql);
    while (s.executeStep()) {
        Integration i = rows::integration(s);
        const QString device = i.configuration.value(QLatin1String(kDeviceKey)).toString();
        auto& into =
            !device.isEmpty() && device != thisDevice ? state->m_otherIntegrations : state->m_integrations;
        into.emplace(Identifier<Integration>(i.id), std::move(i));
    }
    SQLite::Statement projects(connection, "SELECT id, integration_id, external_identifier, title, is_hidden"
                                           " FROM integration_projects ORDER BY title, id");
    while (projects.executeStep()) {
        IntegrationProject p;
        p.id = projects.getColumn(0).getInt64();
        p.integrationID = projects.getColumn(1).getInt64();
        p.externalIdentifier = rows::text(projects.getColumn(2));
        p.title = rows::text(projects.getColumn(3));
        p.isHidden = projects.getColumn(4).getInt() != 0;
        state->m_projects.emplace(p.integrationID, p);
    }
    return state;
}

std::vector<IntegrationProject> IntegrationsState::projects(Identifier<Integration> integration) const
{
    std::vector<IntegrationProject> result;
    const auto [first, last] = m_projects.equal_range(integration.value);
    for (auto it = first; it != last; ++it)
        result.push_back(it->second);
    return result;
}

} // namespace ZelmorDatabase
