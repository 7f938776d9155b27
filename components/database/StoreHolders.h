#pragma once

#include "components/database/Application.h"
#include "components/database/Device.h"
#include "components/database/FilterWrapper.h"
#include "components/database/Identifier.h"
#include "components/database/Integration.h"
#include "components/database/IntegrationProject.h"
#include "components/database/TeamMembership.h"

#include <SQLiteCpp/Database.h>

#include <QHash>

#include <deque>
#include <map>
#include <memory>
#include <vector>

// The small immutable holders of the store's lists, built off the main thread
// by `fetch` and handed around as shared pointers to const.
namespace ZelmorDatabase {

class PotentiallyMutableDatabase;

class FiltersHolder {
public:
    explicit FiltersHolder(const std::vector<Filter>& liveFilters);
    static std::shared_ptr<const FiltersHolder> fetch(SQLite::Database& connection);

    const std::vector<const FilterWrapper*>& roots() const { return m_roots; }
    const FilterWrapper* wrapper(int64_t filterID) const { return m_byID.value(filterID); }

private:
    std::deque<FilterWrapper> m_storage;
    std::vector<const FilterWrapper*> m_roots;
    QHash<int64_t, const FilterWrapper*> m_byID;
};

class DevicesHolder {
public:
    static std::shared_ptr<const DevicesHolder> fetch(SQLite::Database& connection);
    const std::vector<Device>& devices() const { return m_devices; }
    const Device* device(int64_t id) const;

private:
    std::vector<Device> m_devices;
};

class ApplicationsHolder {
public:
    static std::shared_ptr<const ApplicationsHolder> fetch(SQLite::Database& connection);
    const std::vector<Application>& applications() const { return m_applications; }
    const Application* application(int32_t id) const;
    const Application* application(const QString& identifier) const;

private:
    std::vector<Application> m_applications;
    QHash<int32_t, size_t> m_byID;
    QHash<QString, size_t> m_byIdentifier;
};

class TeamMembershipsHolder {
public:
    static std::shared_ptr<const TeamMembershipsHolder> fetch(SQLite::Database& connection);
    // Live memberships by team name, then id.
    const std::vector<TeamMembership>& memberships() const { return m_memberships; }
    const TeamMembership* membership(int64_t id) const;

private:
    std::vector<TeamMembership> m_memberships;
};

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
