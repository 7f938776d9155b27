#include "components/database/PotentiallyMutableDatabase.h"

#include "tests/components/database/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace ZelmorDatabase;
using storetest::activity;

namespace {

QStringList titles(const std::vector<AppActivity>& activities)
{
    QStringList result;
    for (const auto& a : activities)
        result << *a.windowTitle;
    return result;
}

QStringList titles(const std::vector<TaskActivity>& entries)
{
    QStringList result;
    for (const auto& e : entries)
        result << *e.title;
    return result;
}

TaskActivity entry(const char* title, double start, std::optional<double> end)
{
    TaskActivity e;
    e.title = QString::fromLatin1(title);
    e.startDate = start;
    e.endDate = end;
    return e;
}

struct ReaderTest : testing::Test {
    std::shared_ptr<PotentiallyMutableDatabase> db = PotentiallyMutableDatabase::open(storetest::storePath());
};

}  // namespace

TEST_F(ReaderTest, ActivitiesOfARangeAreThoseThatOverlapIt)
{
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [](DatabaseMutator& m) {
        m.insertAppActivity(activity(1000, 1100, QStringLiteral("inside")));
        m.insertAppActivity(activity(900, 1001, QStringLiteral("across the start")));
        m.insertAppActivity(activity(1999, 2500, QStringLiteral("across the end")));
        m.insertAppActivity(activity(900, 1000, QStringLiteral("ends at the start")));
        m.insertAppActivity(activity(2000, 2100, QStringLiteral("starts at the end")));
        m.insertAppActivity(activity(100, 200, QStringLiteral("long before")));
        // Longer than all the others together: the reader must still look back far enough.
        m.insertAppActivity(activity(-50000, 50000, QStringLiteral("around the range")));
        m.insertAppActivity(activity(1500, 1500, QStringLiteral("an instant inside")));
    }));
    EXPECT_EQ(titles(db->appActivities({1000, 2000})),
              (QStringList{QStringLiteral("around the range"), QStringLiteral("across the start"),
                           QStringLiteral("inside"), QStringLiteral("an instant inside"),
                           QStringLiteral("across the end")}));
    EXPECT_TRUE(db->appActivities({60000, 70000}).empty());
}

TEST_F(ReaderTest, ActivityLengthenedLaterIsStillFound)
{
    int64_t id = 0;
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        id = m.insertAppActivity(activity(0, 10, QStringLiteral("grows")));
    }));
    // The sampling loop extends the running activity in place.
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        auto& s = m.statement("UPDATE app_activities SET end_date = ? WHERE id = ?");
        s.bind(1, 100000.0);
        s.bind(2, id);
        s.exec();
    }));
    EXPECT_EQ(titles(db->appActivities({90000, 90001})), QStringList{QStringLiteral("grows")});
}

TEST_F(ReaderTest, TimeEntriesOfARangeIncludeRunningAndLeaveOutDeleted)
{
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [](DatabaseMutator& m) {
        m.insertTaskActivity(entry("inside", 1100, 1200));
        m.insertTaskActivity(entry("across the start", 500, 1001));
        m.insertTaskActivity(entry("before", 100, 1000));
        m.insertTaskActivity(entry("after", 2000, 2100));
        m.insertTaskActivity(entry("running since before", 10, std::nullopt));
        m.insertTaskActivity(entry("running from after", 3000, std::nullopt));
        auto deleted = entry("deleted", 1100, 1200);
        deleted.deletedAt = 5;
        m.insertTaskActivity(deleted);
    }));
    EXPECT_EQ(titles(db->taskActivities({1000, 2000})),
              (QStringList{QStringLiteral("running since before"), QStringLiteral("across the start"),
                           QStringLiteral("inside")}));
}

TEST_F(ReaderTest, TimeEntryKeepsItsFields)
{
    TaskActivity written;
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        auto e = entry("call", 100, 200);
        e.notes = QStringLiteral("notes");
        e.provenanceMetadata.suggestionSource =
            TaskActivity::SuggestionSource{QStringLiteral("from-the-future")};
        e.provenanceMetadata.meetingTitle = QStringLiteral("Planning");
        written = m.insertTaskActivity(e);
    }));
    const auto read = db->taskActivities({0, 1000});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], written);
    EXPECT_FALSE(read[0].uuid.isEmpty());
    EXPECT_FALSE(read[0].provenanceMetadata.suggestionSource->isKnown());
}

TEST_F(ReaderTest, ProjectsFormATreeInSiblingOrder)
{
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [](DatabaseMutator& m) {
        auto add = [&](const char* title, std::optional<int64_t> parent) {
            return m.insertProject(std::nullopt, QString::fromLatin1(title), parent,
                                   QStringLiteral("#000000"), 1, false, std::nullopt, {});
        };
        const auto work = add("Work", std::nullopt);
        add("Home", std::nullopt);
        add("Website", work.id);
        const auto tools = add("Tools", work.id);
        add("Scripts", tools.id);
        const auto gone = add("Gone", std::nullopt);
        add("Child of gone", gone.id);
        m.connection().exec("UPDATE projects SET deleted_at = 1 WHERE title = 'Gone'");
    }));

    const auto tree = db->projectTree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].project.title, QStringLiteral("Work"));
    EXPECT_EQ(tree[1].project.title, QStringLiteral("Home"));
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[0].project.title, QStringLiteral("Website"));
    EXPECT_EQ(tree[0].children[1].project.title, QStringLiteral("Tools"));
    ASSERT_EQ(tree[0].children[1].children.size(), 1u);
    EXPECT_EQ(tree[0].children[1].children[0].project.title, QStringLiteral("Scripts"));
    EXPECT_EQ(tree[0].children[1].children[0].project.parentID, tree[0].children[1].project.id);
}

TEST_F(ReaderTest, ProjectUnderAMissingParentIsRefused)
{
    EXPECT_FALSE(db->mutateOrPresentError(__FILE__, __LINE__, [](DatabaseMutator& m) {
        m.insertProject(std::nullopt, QStringLiteral("Orphan"), 4242, QStringLiteral("#000000"), 1, false,
                        std::nullopt, {});
    }));
    EXPECT_TRUE(db->projectTree().empty());
}
