#include "components/database/StoreHolders.h"

#include "components/database/EntityRows.h"
#include "components/database/StoreSchema.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <functional>

namespace ZelmorDatabase {

FiltersHolder::FiltersHolder(const std::vector<Filter>& liveFilters)
{
    QHash<int64_t, std::vector<const Filter*>> childrenOf;
    std::vector<const Filter*> roots;
    for (const Filter& f : liveFilters)
        (f.parentID ? childrenOf[*f.parentID] : roots).push_back(&f);
    auto order = [](const Filter* a, const Filter* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->id < b->id;
    };
    std::sort(roots.begin(), roots.end(), order);
    std::function<FilterWrapper*(const Filter&, FilterWrapper*)> build = [&](const Filter& f,
                                                                             FilterWrapper* parent) {
        FilterWrapper& w = m_storage.emplace_back();
        w.backingEntity = f;
        w.parent = parent;
        m_byID.insert(f.id, &w);
        auto children = childrenOf.value(f.id);
        std::sort(children.begin(), children.end(), order);
        for (const Filter* child : children)
            w.children.push_back(build(*child, &w));
        return &w;
    };
    for (const Filter* root : roots)
        m_roots.push_back(build(*root, nullptr));
}

std::shared_ptr<const FiltersHolder> FiltersHolder::fetch(SQLite::Database& connection)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kFilterColumns + " FROM filters WHERE deleted_at IS NULL";
    SQLite::Statement s(connection, sql);
    std::vector<Filter> filters;
    while (s.executeStep())
        filters.push_back(rows::filter(s));
    return std::make_shared<const FiltersHolder>(filters);
}

std::shared_ptr<const DevicesHolder> DevicesHolder::fetch(SQLite::Database& connection)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kDeviceColumns + " FROM devices ORDER BY id";
    auto holder = std::make_shared<DevicesHolder>();
    SQLite::Statement s(connection, sql);
    while (s.executeStep())
        holder->m_devices.push_back(rows::device(s));
    return holder;
}

const Device* DevicesHolder::device(int64_t id) const
{
    const auto it =
        std::find_if(m_devices.begin(), m_devices.end(), [&](const Device& d) { return d.id == id; });
    return it == m_devices.end() ? nullptr : &*it;
}

std::shared_ptr<const ApplicationsHolder> ApplicationsHolder::fetch(SQLite::Database& connection)
{
    auto holder = std::make_shared<ApplicationsHolder>();
    SQLite::Statement s(connection,
                        "SELECT id, identifier, name, executable, color FROM applications ORDER BY id");
    while (s.executeStep()) {
        Application a;
        a.id = int32_t(s.getColumn(0).getInt());
        a.identifier = rows::text(s.getColumn(1));
        a.name = rows::optionalText(s.getColumn(2));
        a.executable = rows::optionalText(s.getColumn(3));
        a.color = rows::optionalText(s.getColumn(4));
        holder->m_byID.insert(a.id, holder->m_applications.size());
        holder->m_byIdentifier.insert(a.identifier, holder->m_applications.size());
        holder->m_applications.push_back(std::move(a));
    }
    return holder;
}

const Application* ApplicationsHolder::application(int32_t id) const
{
    const auto it = m_byID.constFind(id);
    return it == m_byID.constEnd() ? nullptr : &m_applications[*it];
}

const Application* ApplicationsHolder::application(const QString& identifier) const
{
    const auto it = m_byIdentifier.constFind(identifier);
    return it == m_byIdentifier.constEnd() ? nullptr : &m_applications[*it];
}

std::shared_ptr<const TeamMembershipsHolder> TeamMembershipsHolder::fetch(SQLite::Database& connection)
{
    static const std::string sql = std::string("SELECT ") + rows::kTeamMembershipColumns +
                                   " FROM team_memberships WHERE deleted_at IS NULL ORDER BY team_name, id";
    auto holder = std::make_shared<TeamMembershipsHolder>();
    SQLite::Statement s(connection, sql);
    while (s.executeStep())
        holder->m_memberships.push_back(rows::teamMembership(s));
    return holder;
}

const TeamMembership* TeamMembershipsHolder::membership(int64_t id) const
{
    const auto it = std::find_if(m_memberships.begin(), m_memberships.end(),
                                 [&](const TeamMembership& m) { return m.id == id; });
    return it == m_memberships.end() ? nullptr : &*it;
}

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
