#include "components/database/ApplicationsHolder.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/DateRange.h"
#include "components/database/DevicesHolder.h"
#include "components/database/FiltersHolder.h"
#include "components/database/IntegrationsState.h"
#include "components/database/ItemDurations.h"
#include "components/database/PasteboardIDWrapper.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/SortedArray.h"
#include "components/database/TeamMembershipsHolder.h"

#include "tests/components/database/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <tuple>

using namespace ZelmorDatabase;

namespace {

struct HoldersTest : testing::Test {
    std::shared_ptr<PotentiallyMutableDatabase> db = PotentiallyMutableDatabase::open(storetest::storePath());
};

} // namespace

TEST_F(HoldersTest, ProjectsAreHeldPerSpaceWithTheirTreeAndRuleOrder)
{
    int64_t parent = 0, child = 0, numeric = 0, teamProject = 0;
    TeamMembership team;
    db->mutate([&](DatabaseMutator& m) {
        TeamMembership t;
        t.teamName = QStringLiteral("Crew");
        t.teamUUID = QStringLiteral("crew");
        t.permissions = TeamMembership::Permission(TeamMembership::Permission::modifyProjects).bit();
        team = m.insertTeamMembership(t);
        parent =
            m.insertProject(std::nullopt, QStringLiteral("Parent"), std::nullopt, {}, 1, false, {}, {}).id;
        child = m.insertProject(std::nullopt, QStringLiteral("Child"), parent, {}, 1, false, {}, {}).id;
        // A project named like another's id: the id wins.
        numeric =
            m.insertProject(std::nullopt, QString::number(parent), std::nullopt, {}, 1, false, {}, {}).id;
        teamProject =
            m.insertProject(team.id, QStringLiteral("Child"), std::nullopt, {}, 1, false, {}, {}).id;
        m.setProjectIsArchived(parent, true);
        const Project gone =
            m.insertProject(std::nullopt, QStringLiteral("Gone"), std::nullopt, {}, 1, false, {}, {});
        m.deleteProject(gone.id);
    });
    const auto holder = CombinedProjectsHolder::fetchLatest(*db);
    ASSERT_EQ(holder->holders().size(), 2u);
    const auto personal = holder->holder(std::nullopt);
    ASSERT_TRUE(personal);
    ASSERT_EQ(personal->roots().size(), 2u);
    const ProjectWrapper* childWrapper = personal->wrapper(child);
    ASSERT_TRUE(childWrapper);
    EXPECT_EQ(childWrapper->parent, personal->wrapper(parent));
    EXPECT_EQ(childWrapper->joinedTitleChain, QStringLiteral("Parent › Child"));
    EXPECT_TRUE(childWrapper->isTransitivelyArchived);
    ASSERT_EQ(personal->byRuleListPosition().size(), 3u);
    EXPECT_EQ(personal->byRuleListPosition().back()->backingEntity->id, numeric) << "newest on top";
    EXPECT_EQ(holder->holder(team.id)->wrapper(teamProject)->membershipID, team.id);
    EXPECT_FALSE(holder->fallback().backingEntity.has_value());

    const std::pair<QString, std::optional<int64_t>> lookups[] = {
        {QString::number(parent), parent},
        {QStringLiteral("Child"), child}, // the personal space first
        {QStringLiteral("Parent"), parent},
        {QStringLiteral(" %1").arg(child), std::nullopt},
        {QStringLiteral("+%1").arg(child), std::nullopt},
        {QStringLiteral("%1x").arg(child), std::nullopt},
        {QStringLiteral("99999999999999999999"), std::nullopt},
        {QStringLiteral("Gone"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [text, expected] : lookups) {
        const ProjectWrapper* found = holder->projectWithIDOrName(text);
        EXPECT_EQ(found ? std::optional<int64_t>(found->backingEntity->id) : std::nullopt, expected)
            << text.toStdString();
    }
}

TEST_F(HoldersTest, SmallHoldersListWhatTheStoreHolds)
{
    db->mutate([&](DatabaseMutator& m) {
        const Device device = m.currentDevice();
        AppActivity a = storetest::activity(0, 1);
        a.deviceID = device.id;
        m.insertAppActivity(a);
        const Filter f = m.insertFilter(QStringLiteral("F"), std::nullopt, false, {});
        m.insertFilter(QStringLiteral("G"), std::nullopt, false, {});
        m.deleteFilter(f.id);
        Integration here;
        here.descriptorIdentifier = QStringLiteral("calendar");
        here.configuration.insert(QLatin1String(IntegrationsState::kDeviceKey), device.uuid);
        m.insertIntegration(here);
        Integration elsewhere = here;
        elsewhere.configuration.insert(QLatin1String(IntegrationsState::kDeviceKey), QStringLiteral("other"));
        m.insertIntegration(elsewhere);
    });
    const auto [devices, applications, filters, integrations] = db->read([](SQLite::Database& c) {
        return std::tuple(DevicesHolder::fetch(c), ApplicationsHolder::fetch(c), FiltersHolder::fetch(c),
                          IntegrationsState::fetch(c));
    });
    EXPECT_EQ(devices->devices().size(), 1u);
    ASSERT_TRUE(applications->application(QStringLiteral("org.kde.kate")));
    EXPECT_EQ(applications->application(QStringLiteral("org.kde.kate"))->name, QStringLiteral("Kate"));
    ASSERT_EQ(filters->roots().size(), 1u);
    EXPECT_EQ(filters->roots()[0]->backingEntity->title, QStringLiteral("G"));
    EXPECT_EQ(integrations->integrations().size(), 1u);
    EXPECT_EQ(integrations->otherIntegrations().size(), 1u);
}

TEST(PasteboardTest, ProjectIDsRoundTripAndForeignDataIsRefusedWhole)
{
    Project a, b;
    a.id = 7;
    b.id = -3;
    QMimeData data;
    writePasteboardIDs(std::vector<Project>{a, b}, data);
    EXPECT_EQ(pasteboardIDs<Project>(data), (std::vector<int64_t>{7, -3}));
    EXPECT_EQ(pasteboardIDs<Filter>(data), std::nullopt);
    EXPECT_EQ(data.data(QString::fromLatin1(kPasteboardSourceType)), QByteArray(kPasteboardSourceValue));
    for (const char* bad :
         {"[\"7\",\"x\"]", "[7]", "{}", "[]", "[\"1e3\"]", "[\"99999999999999999999\"]", "not json"})
        EXPECT_EQ(parsePasteboardIDs(QByteArray(bad)), std::nullopt) << bad;
}

TEST(ValuesTest, RangesDurationsAndSortedLookups)
{
    const DateRange day{0, 86400};
    EXPECT_TRUE(day.contains(0));
    EXPECT_FALSE(day.contains(86400));
    EXPECT_EQ(day.intersection({86000, 90000}), (DateRange{86000, 86400}));
    EXPECT_EQ(day.intersection({86400, 90000}), std::nullopt);

    ItemDurations durations(true);
    durations.add(1, 10);
    durations.add(1, 5);
    durations.add(std::nullopt, 3);
    EXPECT_EQ(durations.duration(ItemDurations::Item(int64_t(1))), 15);
    EXPECT_EQ(durations.duration(ItemDurations::Unassigned{}), 3);
    EXPECT_EQ(durations.duration(ItemDurations::Total{}), 18);
    ItemDurations assignedOnly;
    assignedOnly.add(std::nullopt, 3);
    EXPECT_EQ(assignedOnly.unassigned(), std::nullopt);
    EXPECT_EQ(assignedOnly.total(), 0);

    SortedArray<double> sorted([](const double& v) { return v; }, {5, 1, 3});
    sorted.insert(2);
    const auto inRange = sorted.range(2, 5);
    EXPECT_EQ(std::vector<double>(inRange.begin(), inRange.end()), (std::vector<double>{2, 3}));
    EXPECT_TRUE(sorted.range(6, 9).empty());
}
