#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreError.h"

#include "tests/components/database/RecordingErrorPresenter.h"
#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include <functional>
#include <map>

using namespace ZelmorDatabase;
using Permission = TeamMembership::Permission;
using Operation = TeamMembership::ScopeableOperation;

namespace {

const DateRangeHolder kAllTime{-1e12, 1e12};

struct ProjectMutationTest : testing::Test {
    std::shared_ptr<RecordingErrorPresenter> presenter = RecordingErrorPresenter::install();
    std::shared_ptr<PotentiallyMutableDatabase> db = PotentiallyMutableDatabase::open(storetest::storePath());

    void write(const std::function<void(DatabaseMutator&)>& f)
    {
        ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, f))
            << presenter->errors.back().logText().toStdString();
    }

    TeamMembership team(const QString& name, int64_t permissions, int64_t shared)
    {
        TeamMembership m;
        m.teamUUID = name;
        m.teamName = name;
        m.permissions = permissions;
        m.sharedOperations = shared;
        write([&](DatabaseMutator& mutator) { m = mutator.insertTeamMembership(m); });
        return m;
    }

    int64_t project(const QString& title, std::optional<int64_t> parent = std::nullopt,
                    std::optional<int64_t> membership = std::nullopt,
                    std::optional<Predicate> rule = std::nullopt)
    {
        int64_t id = 0;
        write([&](DatabaseMutator& m) {
            id = m.insertProject(membership, title, parent, QStringLiteral("#112233"), 1.0, false,
                                 rule ? std::optional<QString>(rule->toJSON()) : std::nullopt, {})
                     .id;
        });
        return id;
    }

    // Takes the right to modify projects away after the team's projects exist.
    void revokeProjectRights(const TeamMembership& m)
    {
        write([&](DatabaseMutator& mutator) {
            auto& s = mutator.statement("UPDATE team_memberships SET permissions = 0 WHERE id = ?");
            s.bind(1, m.id);
            s.exec();
        });
    }

    Project stored(int64_t id)
    {
        std::optional<Project> p;
        write([&](DatabaseMutator& m) { p = m.project(id); });
        return *p;
    }

    // Titles of a space's projects from the highest rule-list position down.
    QStringList ruleList(std::optional<int64_t> membership)
    {
        QStringList titles;
        write([&](DatabaseMutator& m) {
            const auto projects = m.projectsOfSpace(membership);
            for (size_t i = 0; i < projects.size(); ++i) {
                EXPECT_EQ(projects[i].ruleListPosition, int64_t(i)) << "positions are dense";
                titles.prepend(projects[i].title);
            }
        });
        return titles;
    }

    QStringList childTitles(std::optional<int64_t> parent, std::optional<int64_t> membership = std::nullopt)
    {
        QStringList titles;
        write([&](DatabaseMutator& m) {
            for (const Project& p : m.children(parent, membership))
                titles << p.title;
        });
        return titles;
    }

    int64_t insertActivity(const QString& title, std::optional<int64_t> projectID = std::nullopt)
    {
        int64_t id = 0;
        write([&](DatabaseMutator& m) {
            AppActivity a = storetest::activity(10, 20, title);
            a.projectID = projectID;
            id = m.insertAppActivity(a);
        });
        return id;
    }

    AppActivity activity(int64_t id)
    {
        std::optional<AppActivity> a;
        write([&](DatabaseMutator& m) { a = m.appActivity(id); });
        return *a;
    }
};

Predicate titleContains(const char* text)
{
    return Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                 QString::fromUtf8(text));
}

} // namespace

TEST_F(ProjectMutationTest, TeamRightsAreEnforcedByTheStoreAndARefusalRollsBackTheWholeWrite)
{
    const TeamMembership shared =
        team(QStringLiteral("Shared"), Permission(Permission::modifyProjects).bit(),
             Operation(Operation::archiving).bit() | Operation(Operation::ruleOrder).bit());
    const int64_t teamRoot = project(QStringLiteral("Team root"), std::nullopt, shared.id);
    const int64_t teamChild = project(QStringLiteral("Team child"), teamRoot, shared.id);
    const int64_t mine = project(QStringLiteral("Mine"));
    revokeProjectRights(shared);

    const std::pair<const char*, std::function<void(DatabaseMutator&)>> refused[] = {
        {"insert under a team project",
         [&](DatabaseMutator& m) {
             m.insertProject(shared.id, QStringLiteral("x"), teamRoot, {}, 1, false, {}, {});
         }},
        {"title",
         [&](DatabaseMutator& m) {
             Project::SetTitle{QStringLiteral("x"), teamRoot}.enforcePermissionsAndApply(m);
         }},
        {"colour",
         [&](DatabaseMutator& m) {
             Project::SetColor{QStringLiteral("#000000"), teamRoot}.enforcePermissionsAndApply(m);
         }},
        {"rule", [&](DatabaseMutator& m) { m.setProjectPredicate(teamRoot, titleContains("x")); }},
        {"shared archiving",
         [&](DatabaseMutator& m) {
             Project::SetIsArchived{true, teamRoot}.enforcePermissionsAndApply(m);
         }},
        {"duplicate", [&](DatabaseMutator& m) { m.duplicateProject(teamRoot, shared.id, true); }},
        {"sort", [&](DatabaseMutator& m) { m.sortChildrenAlphabetically(teamRoot, shared.id, false, true); }},
        {"delete", [&](DatabaseMutator& m) { m.deleteProject(teamChild); }},
        {"reparent", [&](DatabaseMutator& m) { m.setProjectParent(teamChild, std::nullopt); }},
        {"shared rule order",
         [&](DatabaseMutator& m) {
             Project::MoveToRuleListPosition{0, {teamRoot}, shared.id}.enforcePermissionsAndApply(m);
         }},
        {"copy to the team", [&](DatabaseMutator& m) { m.copyPrivateProjects({mine}, shared, false); }},
    };
    for (const auto& entry : refused) {
        const char* name = entry.first;
        const auto& change = entry.second;
        presenter->errors.clear();
        const bool written = db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
            Project::SetTitle{QStringLiteral("Renamed first"), mine}.enforcePermissionsAndApply(m);
            change(m);
        });
        EXPECT_FALSE(written) << name;
        ASSERT_EQ(presenter->errors.size(), 1u) << name;
        EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::permissionDenied) << name;
        EXPECT_TRUE(presenter->errors[0].message().contains(QStringLiteral("Shared"))) << name;
        EXPECT_EQ(stored(mine).title, QStringLiteral("Mine"))
            << name << ": the earlier change is rolled back";
    }
    EXPECT_EQ(stored(teamRoot).title, QStringLiteral("Team root"));
    EXPECT_FALSE(stored(teamChild).deletedAt.has_value());
    EXPECT_EQ(childTitles(std::nullopt, shared.id), QStringList{QStringLiteral("Team root")});

    // Any member may put their activities on a team's project.
    const int64_t activityID = insertActivity(QStringLiteral("standup"));
    write([&](DatabaseMutator& m) {
        AppActivity::SetProjectID{teamChild, {Identifier<AppActivity>(activityID)}}
            .enforcePermissionsAndApply(m);
    });
    EXPECT_EQ(activity(activityID).projectID, teamChild);
    EXPECT_EQ(activity(activityID).projectSetBy, ProjectSetBy::user);
}

TEST_F(ProjectMutationTest, OperationsATeamKeepsPerMemberNeedNoRight)
{
    const TeamMembership personal =
        team(QStringLiteral("Own order"), Permission(Permission::modifyProjects).bit(), 0);
    const int64_t a = project(QStringLiteral("A"), std::nullopt, personal.id);
    const int64_t b = project(QStringLiteral("B"), std::nullopt, personal.id);
    revokeProjectRights(personal);

    write([&](DatabaseMutator& m) {
        Project::SetIsArchived{true, a}.enforcePermissionsAndApply(m);
        Project::MoveToRuleListPosition{1, {a}, personal.id}.enforcePermissionsAndApply(m);
    });
    EXPECT_TRUE(stored(a).isArchived);
    EXPECT_EQ(ruleList(personal.id), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(stored(b).ruleListPosition, 0);
}

TEST_F(ProjectMutationTest, PermissionCasesKeepTheirOrderAndUnknownRawValues)
{
    EXPECT_EQ(Permission(Permission::modifyProjects).rawValue, 1);
    EXPECT_EQ(Permission(Permission::manageTeam).rawValue, 3);
    EXPECT_EQ(Permission::fromRawValue(9).knownCase(), Permission::unknown);
    EXPECT_EQ(Permission::fromRawValue(9).rawValue, 9);
    TeamMembership m;
    m.permissions = Permission::fromRawValue(9).bit();
    EXPECT_TRUE(m.hasPermission(Permission::fromRawValue(9)));
    EXPECT_FALSE(m.hasPermission(Permission::modifyProjects));
}

TEST_F(ProjectMutationTest, RuleListMovesFollowTheRuleOrderPanesArithmetic)
{
    std::map<QString, int64_t> ids;
    for (const char* title : {"P0", "P1", "P2", "P3", "P4"})
        ids[QString::fromLatin1(title)] = project(QString::fromLatin1(title));
    EXPECT_EQ(ruleList(std::nullopt), (QStringList{"P4", "P3", "P2", "P1", "P0"}));
    auto id = [&](const char* title) { return ids.at(QString::fromLatin1(title)); };

    // Rows P1 and P0 dropped above the row of P3: target 5 - 1 - 2 = 2, bottom row first.
    write([&](DatabaseMutator& m) { m.moveToRuleListPosition(2, {id("P0"), id("P1")}, std::nullopt); });
    EXPECT_EQ(ruleList(std::nullopt), (QStringList{"P4", "P1", "P0", "P3", "P2"}));

    // Beyond the end clamps. Rows P1 and P0 dropped above P0's own row (row 3):
    // 5 - 3 = 2, lowered once for P0 below it, so 1: nothing moves.
    write([&](DatabaseMutator& m) { m.moveToRuleListPosition(99, {id("P2")}, std::nullopt); });
    EXPECT_EQ(ruleList(std::nullopt), (QStringList{"P2", "P4", "P1", "P0", "P3"}));
    write([&](DatabaseMutator& m) { m.moveToRuleListPosition(1, {id("P0"), id("P1")}, std::nullopt); });
    EXPECT_EQ(ruleList(std::nullopt), (QStringList{"P2", "P4", "P1", "P0", "P3"}));

    // Positions stay dense through deletion and a copy into another space.
    write([&](DatabaseMutator& m) { m.deleteProject(id("P4")); });
    EXPECT_EQ(ruleList(std::nullopt), (QStringList{"P2", "P1", "P0", "P3"}));
    const TeamMembership t = team(QStringLiteral("T"), Permission(Permission::modifyProjects).bit(), 0);
    write([&](DatabaseMutator& m) { m.copyPrivateProjects({id("P1"), id("P3")}, t, false); });
    EXPECT_EQ(ruleList(t.id), (QStringList{"P3", "P1"}));
}

TEST_F(ProjectMutationTest, ProjectsWithRulesMoveToTheLowestPositions)
{
    project(QStringLiteral("Rule A"), std::nullopt, std::nullopt, titleContains("a"));
    project(QStringLiteral("Plain B"));
    project(QStringLiteral("Rule C"), std::nullopt, std::nullopt, titleContains("c"));
    project(QStringLiteral("Plain D"));
    write([&](DatabaseMutator& m) { m.moveProjectsWithRulesToEndOfRuleList(std::nullopt); });
    EXPECT_EQ(ruleList(std::nullopt), (QStringList{"Plain D", "Plain B", "Rule C", "Rule A"}));
}

TEST_F(ProjectMutationTest, DuplicateSortAndMergeCopyOnAThreeLevelTree)
{
    const int64_t client = project(QStringLiteral("Client"));
    const int64_t web = project(QStringLiteral("web"), client);
    project(QStringLiteral("Backend"), client);
    const int64_t archived = project(QStringLiteral("Archive"), client);
    project(QStringLiteral("Zeta"), web);
    project(QStringLiteral("alpha"), web);
    write([&](DatabaseMutator& m) { m.setProjectIsArchived(archived, true); });

    write([&](DatabaseMutator& m) { m.sortChildrenAlphabetically(client, std::nullopt, false, true); });
    EXPECT_EQ(childTitles(client), (QStringList{"Backend", "web", "Archive"}));
    EXPECT_EQ(childTitles(web), (QStringList{"Zeta", "alpha"})) << "not recursive";
    write([&](DatabaseMutator& m) { m.sortChildrenAlphabetically(client, std::nullopt, true, false); });
    EXPECT_EQ(childTitles(client), (QStringList{"Archive", "Backend", "web"}));
    EXPECT_EQ(childTitles(web), (QStringList{"alpha", "Zeta"}));

    Project copy;
    write([&](DatabaseMutator& m) { copy = m.duplicateProject(client, std::nullopt, true); });
    EXPECT_EQ(childTitles(std::nullopt), (QStringList{"Client", "Client"}));
    EXPECT_EQ(childTitles(copy.id), (QStringList{"Archive", "Backend", "web"}));
    EXPECT_TRUE(stored(childTitles(copy.id).isEmpty() ? 0 : copy.id + 1).isArchived) << "flags come along";

    // Copying to a team moves the tree's activities and time entries; a second
    // copy with merging reuses the projects of the same path.
    const TeamMembership t = team(QStringLiteral("T"), Permission(Permission::modifyProjects).bit(), 0);
    const int64_t onWeb = insertActivity(QStringLiteral("css"), web);
    TaskActivity entry;
    entry.startDate = 1;
    entry.endDate = 2;
    entry.projectID = client;
    write([&](DatabaseMutator& m) { entry = m.insertTaskActivity(entry); });
    write([&](DatabaseMutator& m) { m.copyPrivateProjects({client, web}, t, true); });
    const QStringList teamRoots = childTitles(std::nullopt, t.id);
    ASSERT_EQ(teamRoots, QStringList{"Client"});
    const int64_t teamWeb = activity(onWeb).projectID.value_or(0);
    EXPECT_EQ(stored(teamWeb).membershipID, t.id);
    EXPECT_EQ(stored(teamWeb).title, QStringLiteral("web"));
    const int64_t teamClient = *stored(teamWeb).parentID;
    EXPECT_EQ(childTitles(teamWeb, t.id), (QStringList{"alpha", "Zeta"}));
    std::optional<TaskActivity> movedEntry;
    write([&](DatabaseMutator& m) { movedEntry = m.taskActivity(entry.id); });
    EXPECT_EQ(movedEntry->projectID, teamClient);

    write([&](DatabaseMutator& m) { m.copyPrivateProjects({copy.id}, t, true); });
    EXPECT_EQ(childTitles(std::nullopt, t.id), QStringList{"Client"}) << "merged into the same path";
    EXPECT_EQ(childTitles(teamClient, t.id), (QStringList{"Archive", "Backend", "web"}));
}

TEST_F(ProjectMutationTest, RulesAssignWrittenActivitiesTeamsFirstThenHighestPosition)
{
    const TeamMembership t = team(QStringLiteral("T"), Permission(Permission::modifyProjects).bit(), 0);
    const int64_t low = project(QStringLiteral("Low"), std::nullopt, std::nullopt, titleContains("report"));
    const int64_t high = project(QStringLiteral("High"), std::nullopt, std::nullopt, titleContains("report"));
    const int64_t archived =
        project(QStringLiteral("Archived"), std::nullopt, std::nullopt, titleContains("draft"));
    write([&](DatabaseMutator& m) { m.setProjectIsArchived(archived, true); });

    EXPECT_EQ(activity(insertActivity(QStringLiteral("report 1"))).projectID, high);
    EXPECT_EQ(activity(insertActivity(QStringLiteral("report 1"))).projectSetBy, ProjectSetBy::rule);
    EXPECT_EQ(activity(insertActivity(QStringLiteral("draft"))).projectID, std::nullopt);

    write([&](DatabaseMutator& m) { m.moveToRuleListPosition(2, {low}, std::nullopt); });
    EXPECT_EQ(activity(insertActivity(QStringLiteral("report 2"))).projectID, low);

    const int64_t teamProject = project(QStringLiteral("Team"), std::nullopt, t.id, titleContains("report"));
    EXPECT_EQ(activity(insertActivity(QStringLiteral("report 3"))).projectID, teamProject);
}

TEST_F(ProjectMutationTest, ReapplyingRulesKeepsTheUsersOwnChoice)
{
    const int64_t first = project(QStringLiteral("First"), std::nullopt, std::nullopt, titleContains("draft"));
    const int64_t byRule = insertActivity(QStringLiteral("draft review"));
    const int64_t byUser = insertActivity(QStringLiteral("draft review"));
    const int64_t unmatched = insertActivity(QStringLiteral("lunch"));
    write([&](DatabaseMutator& m) { m.setProjectIDOfAppActivities(first, {byUser}); });

    const int64_t second =
        project(QStringLiteral("Second"), std::nullopt, std::nullopt, titleContains("review"));
    write([&](DatabaseMutator& m) { m.setProjectPredicate(first, std::nullopt); });
    write([&](DatabaseMutator& m) { m.reapplyRules(kAllTime, std::set<int64_t>{first}); });
    EXPECT_EQ(activity(byRule).projectID, second) << "left its project";
    write([&](DatabaseMutator& m) { m.setProjectPredicate(second, std::nullopt); });
    write([&](DatabaseMutator& m) { m.reapplyRules(kAllTime, std::set<int64_t>{first}); });
    EXPECT_EQ(activity(byRule).projectID, second) << "neither old nor new project is in the set";
    write([&](DatabaseMutator& m) { m.reapplyRules(kAllTime); });
    EXPECT_EQ(activity(byRule).projectID, std::nullopt);
    EXPECT_EQ(activity(byRule).projectSetBy, ProjectSetBy::none);
    EXPECT_EQ(activity(byUser).projectID, first);
    EXPECT_EQ(activity(unmatched).projectID, std::nullopt);
}

TEST_F(ProjectMutationTest, BadRulesAreRefusedWithAClearError)
{
    const int64_t p = project(QStringLiteral("P"));
    const bool written = db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        m.insertProject(
            std::nullopt, QStringLiteral("Q"), std::nullopt, {}, 1, false,
            QStringLiteral(R"({"version":1,"predicate":{"field":"sql","operator":"equals","value":"1"}})"),
            {});
    });
    EXPECT_FALSE(written);
    ASSERT_EQ(presenter->errors.size(), 1u);
    EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::invalidValue);
    EXPECT_TRUE(presenter->errors[0].message().contains(QStringLiteral("rule")));
    EXPECT_EQ(childTitles(std::nullopt), QStringList{"P"});
    (void)p;
}

TEST_F(ProjectMutationTest, UndoAndRedoRestoreRenameArchiveAndAssignment)
{
    QUndoStack* stack = db->undoStack();
    const int64_t p = project(QStringLiteral("Before"));
    const int64_t a = insertActivity(QStringLiteral("x"));
    write([&](DatabaseMutator& m) {
        Project::SetTitle{QStringLiteral("After"), p}.enforcePermissionsAndApply(m);
    });
    write([&](DatabaseMutator& m) { Project::SetIsArchived{true, p}.enforcePermissionsAndApply(m); });
    write([&](DatabaseMutator& m) { m.setProjectIDOfAppActivities(p, {a}); });
    write([&](DatabaseMutator& m) {
        m.disableUndo();
        m.insertFilter(QStringLiteral("not undoable"), std::nullopt, false, {});
    });
    ASSERT_EQ(stack->count(), 5);

    stack->undo();
    EXPECT_EQ(activity(a).projectID, std::nullopt);
    EXPECT_EQ(activity(a).projectSetBy, ProjectSetBy::none);
    stack->undo();
    EXPECT_FALSE(stored(p).isArchived);
    stack->undo();
    EXPECT_EQ(stored(p).title, QStringLiteral("Before"));
    stack->redo();
    stack->redo();
    stack->redo();
    EXPECT_EQ(stored(p).title, QStringLiteral("After"));
    EXPECT_TRUE(stored(p).isArchived);
    EXPECT_EQ(activity(a).projectID, p);
    EXPECT_TRUE(presenter->errors.empty());
    EXPECT_EQ(stack->count(), 5) << "undo and redo add no steps";

    // A write on the store's write thread becomes a step on the main thread.
    db->mutateAsynchronouslyOrPresentError(
        __FILE__, __LINE__, [p](DatabaseMutator& m) { m.setProjectColor(p, QStringLiteral("#abcdef")); });
    db->waitForAsynchronousMutations();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return stack->count() == 6; }, 60000));
    stack->undo();
    EXPECT_EQ(stored(p).color, QStringLiteral("#112233"));
}

TEST_F(ProjectMutationTest, UndoLeavesRowsChangedElsewhereAndReportsThem)
{
    QUndoStack* stack = db->undoStack();
    const int64_t p = project(QStringLiteral("One"));
    const int64_t q = project(QStringLiteral("Two"));
    write([&](DatabaseMutator& m) {
        m.setProjectTitle(p, QStringLiteral("One renamed"));
        m.setProjectTitle(q, QStringLiteral("Two renamed"));
    });
    // Another writer (the tracker, a sync) changes one of the rows.
    auto other = PotentiallyMutableDatabase::open(storetest::storePath());
    other->mutate([&](DatabaseMutator& m) { m.setProjectTitle(q, QStringLiteral("Two by someone else")); });

    stack->undo();
    EXPECT_EQ(stored(p).title, QStringLiteral("One"));
    EXPECT_EQ(stored(q).title, QStringLiteral("Two by someone else"));
    ASSERT_EQ(presenter->errors.size(), 1u);
    EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::undoIncomplete);
}

TEST_F(ProjectMutationTest, ObserversHearOfOwnCommitsAndOfOtherConnections)
{
    std::vector<QSet<QString>> heard;
    const int token = db->addChangeObserver([&](const QSet<QString>& tables) { heard.push_back(tables); });
    project(QStringLiteral("P"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].contains(QStringLiteral("projects")));

    db->checkForExternalChanges();
    heard.clear();
    auto other = PotentiallyMutableDatabase::open(storetest::storePath());
    other->mutate([&](DatabaseMutator& m) { m.insertFilter(QStringLiteral("F"), std::nullopt, false, {}); });
    db->checkForExternalChanges();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].isEmpty()) << "another connection's change may have touched anything";

    db->removeChangeObserver(token);
    project(QStringLiteral("Q"));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ProjectMutationTest, ACycleOfParentsInADamagedStoreDoesNotHangCopies)
{
    const int64_t a = project(QStringLiteral("A"));
    const int64_t b = project(QStringLiteral("B"), a);
    write([&](DatabaseMutator& m) {
        auto& s = m.statement("UPDATE projects SET parent_id = ? WHERE id = ?");
        s.bind(1, b);
        s.bind(2, a);
        s.exec();
    });
    const TeamMembership t = team(QStringLiteral("T"), Permission(Permission::modifyProjects).bit(), 0);
    write([&](DatabaseMutator& m) { m.duplicateProject(a, std::nullopt, true); });
    write([&](DatabaseMutator& m) { m.copyPrivateProjects({a}, t, true); });
    EXPECT_EQ(childTitles(std::nullopt, t.id), QStringList{"A"});
}
