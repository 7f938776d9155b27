#pragma once

#include "components/database/ApplicationsHolder.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DevicesHolder.h"
#include "components/database/FiltersHolder.h"
#include "components/database/IntegrationsState.h"
#include "components/database/TeamMembershipsHolder.h"

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Observable.h"

#include <QSet>
#include <QStringList>

#include <atomic>
#include <memory>

namespace ZelmorDatabase {

class PotentiallyMutableDatabase;

// The store's current holders as relays for the main thread: each holds the
// holder as of subscription, and gets a new one after every commit that touched
// its tables (this process's at once, another process's within a second).
// Holders are built on a background queue; a holder absent (null) means it could
// not be read. Made and used on the main thread.
class StoreRelays {
public:
    template <typename H> using Relay = platform::rx::BehaviorRelay<std::shared_ptr<const H>>;

    explicit StoreRelays(PotentiallyMutableDatabase& db);
    ~StoreRelays();
    StoreRelays(const StoreRelays&) = delete;
    StoreRelays& operator=(const StoreRelays&) = delete;

    const Relay<CombinedProjectsHolder>& combinedProjectsHolder() const { return m_projects; }
    const Relay<FiltersHolder>& filtersHolder() const { return m_filters; }
    const Relay<TeamMembershipsHolder>& teamMembershipsHolder() const { return m_memberships; }
    const Relay<DevicesHolder>& devicesHolder() const { return m_devices; }
    const Relay<ApplicationsHolder>& applicationsHolder() const { return m_applications; }
    const Relay<IntegrationsState>& integrationsRelay() const { return m_integrations; }

private:
    void tablesChanged(const QSet<QString>& tables);
    template <typename H> void renew(const Relay<H>& relay, std::shared_ptr<std::atomic<int>> generation);

    PotentiallyMutableDatabase& m_db;
    Relay<CombinedProjectsHolder> m_projects;
    Relay<FiltersHolder> m_filters;
    Relay<TeamMembershipsHolder> m_memberships;
    Relay<DevicesHolder> m_devices;
    Relay<ApplicationsHolder> m_applications;
    Relay<IntegrationsState> m_integrations;
    // Per relay: the newest renewal asked for; older ones that finish late are dropped.
    std::shared_ptr<std::atomic<int>> m_generations[6];
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_observerToken = 0;
};

// One empty value at subscription, then one for every post of any of `names` on
// the default notification centre, delivered on the main thread.
platform::rx::Observable<platform::rx::Unit> observeNotifications(const QStringList& names);

} // namespace ZelmorDatabase
