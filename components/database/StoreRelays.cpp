#include "components/database/StoreRelays.h"

#include "components/database/PotentiallyMutableDatabase.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace ZelmorDatabase {

namespace {

template <typename H> std::shared_ptr<const H> fetchOrNull(const PotentiallyMutableDatabase& db)
{
    try {
        return db.read([](SQLite::Database& c) { return H::fetch(c); });
    } catch (const std::exception& e) {
        qCWarning(lcZelmor) << "A holder of the store cannot be read:" << e.what();
        return nullptr;
    }
}

} // namespace

StoreRelays::StoreRelays(PotentiallyMutableDatabase& db)
    : m_db(db), m_projects(fetchOrNull<CombinedProjectsHolder>(db)),
      m_filters(fetchOrNull<FiltersHolder>(db)), m_memberships(fetchOrNull<TeamMembershipsHolder>(db)),
      m_devices(fetchOrNull<DevicesHolder>(db)), m_applications(fetchOrNull<ApplicationsHolder>(db)),
      m_integrations(fetchOrNull<IntegrationsState>(db))
{
    for (auto& generation : m_generations)
        generation = std::make_shared<std::atomic<int>>(0);
    m_observerToken = m_db.addChangeObserver([this](const QSet<QString>& tables) { tablesChanged(tables); });
}

StoreRelays::~StoreRelays()
{
    *m_alive = false;
    m_db.removeChangeObserver(m_observerToken);
}

template <typename H>
void StoreRelays::renew(const Relay<H>& relay, std::shared_ptr<std::atomic<int>> generation)
{
    const int mine = ++*generation;
    std::weak_ptr<PotentiallyMutableDatabase> weakDB = m_db.weak_from_this();
    std::weak_ptr<bool> alive = m_alive;
    platform::DispatchQueue::global().async([weakDB, alive, relay, generation, mine] {
        const auto db = weakDB.lock();
        if (!db) return;
        auto holder = fetchOrNull<H>(*db);
        platform::DispatchQueue::main().async([alive, relay, generation, mine, holder = std::move(holder)] {
            const auto stillAlive = alive.lock();
            if (!stillAlive || !*stillAlive || generation->load() != mine) return;
            relay.accept(holder);
        });
    });
}

void StoreRelays::tablesChanged(const QSet<QString>& tables)
{
    auto touched = [&](std::initializer_list<const char*> names) {
        if (tables.isEmpty()) return true; // another connection: anything may have changed
        for (const char* name : names)
            if (tables.contains(QLatin1String(name))) return true;
        return false;
    };
    if (touched({"projects"})) renew(m_projects, m_generations[0]);
    if (touched({"filters"})) renew(m_filters, m_generations[1]);
    if (touched({"team_memberships"})) renew(m_memberships, m_generations[2]);
    if (touched({"devices"})) renew(m_devices, m_generations[3]);
    if (touched({"applications"})) renew(m_applications, m_generations[4]);
    if (touched({"integrations", "integration_projects", "devices"})) renew(m_integrations, m_generations[5]);
}

platform::rx::Observable<platform::rx::Unit> observeNotifications(const QStringList& names)
{
    using platform::rx::Unit;
    return platform::rx::Observable<Unit>::create([names](platform::rx::Observer<Unit> observer) {
        observer.onNext();
        std::vector<platform::ObserverToken> tokens;
        for (const QString& name : names)
            tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, platform::DispatchQueue::main(),
                [observer](const platform::Notification&) { observer.onNext(); }));
        return platform::rx::Disposable::create([tokens] {
            for (const auto& token : tokens)
                platform::NotificationCenter::defaultCenter().removeObserver(token);
        });
    });
}

} // namespace ZelmorDatabase
