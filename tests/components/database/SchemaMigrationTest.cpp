#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreSchema.h"

#include "tests/components/database/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace ZelmorDatabase;

namespace {

// A store as the first version of the program left it.
void writeFirstLayoutStore(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    SQLite::Database c(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    c.exec("BEGIN");
    for (const QString& sql : StoreSchema::migration(1))
        c.exec(sql.toStdString());
    c.exec("PRAGMA user_version = 1");
    c.exec("INSERT INTO team_memberships (id, uuid, team_uuid, team_name, permissions, created_at)"
           " VALUES (1, 'm', 't', 'Team', 5, 0)"); // modify projects and manage members
    c.exec(
        "INSERT INTO projects (id, uuid, membership_id, title, rule_list_position, created_at, modified_at)"
        " VALUES (1, 'a', NULL, 'A', 7, 0, 0), (2, 'b', NULL, 'B', 3, 0, 0), (3, 'c', NULL, 'C', 7, 0, 0),"
        " (4, 'd', 1, 'D', 40, 0, 0)");
    c.exec(
        "INSERT INTO app_activities (start_date, end_date, bundle_identifier, application_name, project_id)"
        " VALUES (0, 1, 'org.kde.kate', 'Kate', 1), (1, 2, 'firefox', 'Firefox', NULL),"
        " (2, 3, 'org.kde.kate', 'Kate', NULL)");
    c.exec("COMMIT");
}

} // namespace

TEST(SchemaMigrationTest, FirstLayoutStoreIsBroughtUpToDateWithItsRowsIntact)
{
    const QString path = storetest::storePath();
    writeFirstLayoutStore(path);
    auto db = PotentiallyMutableDatabase::open(path);

    db->read([](SQLite::Database& c) {
        EXPECT_EQ(c.execAndGet("PRAGMA user_version").getInt(), StoreSchema::currentVersion());
        EXPECT_EQ(c.execAndGet("SELECT count(*) FROM applications").getInt(), 2);
        EXPECT_EQ(
            c.execAndGet("SELECT group_concat(name, ',') FROM (SELECT name FROM applications ORDER BY id)")
                .getString(),
            "Kate,Firefox");
        // Every activity refers to its application; the stored assignment counts as the user's.
        EXPECT_EQ(c.execAndGet(
                       "SELECT count(*) FROM app_activities a JOIN applications p ON p.id = a.application_id"
                       " WHERE p.identifier = a.bundle_identifier")
                      .getInt(),
                  3);
        EXPECT_EQ(c.execAndGet("SELECT project_set_by FROM app_activities WHERE project_id = 1").getInt(), 2);
        // Positions dense per space, in their former order (ties by id).
        EXPECT_EQ(c.execAndGet("SELECT group_concat(title || rule_list_position, ',') FROM"
                               " (SELECT * FROM projects ORDER BY membership_id, rule_list_position)")
                      .getString(),
                  "B0,A1,C2,D0");
        return 0;
    });
    std::optional<TeamMembership> membership;
    db->mutate([&](DatabaseMutator& m) { membership = m.teamMembership(1); });
    EXPECT_TRUE(membership->hasPermission(TeamMembership::Permission::modifyProjects));
    EXPECT_TRUE(membership->hasPermission(TeamMembership::Permission::manageTeam));
    EXPECT_FALSE(membership->hasPermission(TeamMembership::Permission::modifyTimeEntries));
    EXPECT_FALSE(membership->hasPermission(TeamMembership::Permission::viewTeamReports));

    // An older writer that knows nothing of applications still gets its rows filed.
    db->mutate([](DatabaseMutator& m) {
        m.connection().exec(
            "INSERT INTO app_activities (start_date, end_date, bundle_identifier, application_name)"
            " VALUES (5, 6, 'org.gnome.Terminal', 'Terminal')");
    });
    const auto activities = db->appActivities({4, 7});
    ASSERT_EQ(activities.size(), 1u);
    EXPECT_TRUE(activities[0].applicationID.has_value());
}
