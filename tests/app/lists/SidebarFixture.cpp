#include "tests/app/lists/SidebarFixture.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/FiltersHolder.h"
#include "components/database/TeamMembershipsHolder.h"
#include "components/ui/FilterGroupingListViewModel.h"
#include "components/ui/ProjectGroupingListViewModel.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/rx/Creation.h"
#include "tests/support/TestSupport.h"

#include <QDir>

namespace sidebartest {

using namespace ZelmorDatabase;

namespace {

int storeCounter = 0;

} // namespace

SidebarFixture::SidebarFixture()
{
    QDir().mkpath(zelmor::test::testHome() + QStringLiteral("/stores"));
    db = PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                          QStringLiteral("/stores/sidebar-%1.sqlite").arg(++storeCounter));
    db->mutate([&](DatabaseMutator& m) {
        TeamMembership crew;
        crew.teamName = QStringLiteral("Crew");
        crew.teamUUID = QStringLiteral("crew");
        crew.permissions = TeamMembership::Permission(TeamMembership::Permission::modifyProjects).bit();
        crewID = m.insertTeamMembership(crew).id;
        TeamMembership guests;
        guests.teamName = QStringLiteral("Guests");
        guests.teamUUID = QStringLiteral("guests");
        // The right is taken away once its project exists (as a server would).
        guests.permissions = TeamMembership::Permission(TeamMembership::Permission::modifyProjects).bit();
        guestsID = m.insertTeamMembership(guests).id;

        const QString rule = Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                                   QStringLiteral("report"))
                                 .toJSON();
        auto add = [&](std::optional<int64_t> team, const QString& title, std::optional<int64_t> parent,
                       std::optional<QString> predicate = std::nullopt) {
            const int64_t id =
                m.insertProject(team, title, parent, QStringLiteral("#3366cc"), 1, false, predicate, {}).id;
            projectIDs.insert(title, id);
            return id;
        };
        const int64_t work = add(std::nullopt, QStringLiteral("Work"), std::nullopt, rule);
        const int64_t client = add(std::nullopt, QStringLiteral("Client A"), work);
        add(std::nullopt, QStringLiteral("Design"), client);
        const int64_t old = add(std::nullopt, QStringLiteral("Old"), work);
        m.setProjectIsArchived(old, true);
        add(std::nullopt, QStringLiteral("Home"), std::nullopt);
        add(crewID, QStringLiteral("Launch"), std::nullopt);
        add(guestsID, QStringLiteral("Visit"), std::nullopt);
        auto& revoke = m.statement("UPDATE team_memberships SET permissions = ? WHERE id = ?");
        revoke.bind(1, TeamMembership::Permission(TeamMembership::Permission::viewTeamReports).bit());
        revoke.bind(2, guestsID);
        revoke.exec();

        filterIDs.insert(
            QStringLiteral("Browsing"),
            m.insertFilter(QStringLiteral("Browsing"),
                           Predicate::comparison(Predicate::Field::host, Predicate::Operator::equals,
                                                 QStringLiteral("example.com"))
                               .toJSON(),
                           false, {})
                .id);
        filterIDs.insert(
            QStringLiteral("Docs"),
            m.insertFilter(QStringLiteral("Docs"),
                           Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                                 QStringLiteral("doc"))
                               .toJSON(),
                           false, {})
                .id);

        const double start = 820454400;
        std::vector<AppActivity> activities;
        for (int i = 0; i < 20; ++i) {
            AppActivity a;
            a.startDate = start + i * 600;
            a.endDate = a.startDate + 500;
            a.bundleIdentifier =
                i % 2 ? QStringLiteral("org.mozilla.firefox") : QStringLiteral("org.gnome.gedit");
            a.windowTitle = QStringLiteral("doc %1").arg(i);
            if (i % 2) a.path = QStringLiteral("https://example.com/page/%1").arg(i);
            a.id = m.insertAppActivity(a);
            activityIDs.push_back(a.id);
            activities.push_back(a);
        }
        for (int i = 0; i < 5; ++i) {
            TaskActivity e;
            e.startDate = start + i * 2400;
            e.endDate = e.startDate + 1200;
            e.title = QStringLiteral("Entry %1").arg(i);
            entries.push_back(m.insertTaskActivity(e));
        }
        appActivities.accept(activities);
    });
    taskActivities.accept(entries);

    ItemDurations d(true);
    d.add(projectIDs.value(QStringLiteral("Work")), 600);
    d.add(projectIDs.value(QStringLiteral("Client A")), 1200);
    d.add(projectIDs.value(QStringLiteral("Design")), 1800);
    d.add(projectIDs.value(QStringLiteral("Old")), 60);
    d.add(std::nullopt, 300);
    durations.accept(d);
    reloadProjectModels();

    const auto filters = db->read([](SQLite::Database& c) { return FiltersHolder::fetch(c); });
    filterModel->setModels({std::make_shared<ZelmorUI::FilterGroupingListViewModel>(
        db, filters, appActivities.asObservable(), filtersVisible.asObservable(),
        platform::DispatchQueue::main())});
}

SidebarFixture::~SidebarFixture() = default;

void SidebarFixture::reloadProjectModels()
{
    const auto combined = CombinedProjectsHolder::fetchLatest(*db);
    const auto memberships = db->read([](SQLite::Database& c) { return TeamMembershipsHolder::fetch(c); });
    ZelmorUI::CombinedGroupingListViewModel::Models models;
    for (const auto& [space, holder] : combined->holders()) {
        std::optional<TeamMembership> membership;
        if (space)
            if (const TeamMembership* found = memberships->membership(*space)) membership = *found;
        models.push_back(std::make_shared<ZelmorUI::ProjectGroupingListViewModel>(
            db, holder, membership, true, durations.asObservable(), taskActivities.asObservable()));
    }
    projectModel->setModels(models);
}

std::unique_ptr<GroupingListViewController> SidebarFixture::makeProjectList()
{
    std::unique_ptr<GroupingListViewController> list(GroupingListViewController::fromStoryboard());
    list->configure(db, projectModel, platform::rx::just(true),
                    GroupingListViewController::ContentType::projects, nullptr, QStringLiteral("TaskList"),
                    false);
    list->view()->resize(300, 1200);
    return list;
}

std::unique_ptr<GroupingListViewController> SidebarFixture::makeFilterList()
{
    std::unique_ptr<GroupingListViewController> list(GroupingListViewController::fromStoryboard());
    list->configure(db, filterModel, platform::rx::just(true),
                    GroupingListViewController::ContentType::filters, nullptr, QStringLiteral("FilterList"),
                    true);
    return list;
}

const ZelmorUI::GroupingListElement* SidebarFixture::element(const QString& key) const
{
    for (const auto& model : {projectModel, filterModel})
        for (ZelmorUI::GroupingListElement* header : model->headerElements())
            for (const ZelmorUI::GroupingListElement* shown : header->displayableChildrenSubtree(true))
                if (shown->persistentKey() == key) return shown;
    return nullptr;
}

const ZelmorUI::GroupingListElement* SidebarFixture::project(const QString& title) const
{
    return element(QStringLiteral("project:%1").arg(projectIDs.value(title)));
}

const ZelmorUI::GroupingListElement* SidebarFixture::filter(const QString& title) const
{
    return element(QStringLiteral("filter:%1").arg(filterIDs.value(title)));
}

std::optional<Project> SidebarFixture::storedProject(int64_t id) const
{
    const auto holder = CombinedProjectsHolder::fetchLatest(*db);
    const ProjectWrapper* wrapper = holder->projectsByID().value(id);
    return wrapper ? wrapper->backingEntity : std::nullopt;
}

std::optional<Filter> SidebarFixture::storedFilter(int64_t id) const
{
    const auto filters = db->read([](SQLite::Database& c) { return FiltersHolder::fetch(c); });
    const FilterWrapper* wrapper = filters->wrapper(id);
    return wrapper ? wrapper->backingEntity : std::nullopt;
}

} // namespace sidebartest
