#include "components/ui/SampleCategories.h"
#include "components/ui/DatabaseWrapper.h"

#include "components/ui/SampleDataGenerator.h"
#include <QUndoStack>

#include "tests/components/database/RecordingErrorPresenter.h"
#include "tests/components/database/StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace ZelmorUI;
using namespace ZelmorDatabase;

namespace {

int count(PotentiallyMutableDatabase& db, const char* sql)
{
    return db.read([&](SQLite::Database& c) { return c.execAndGet(sql).getInt(); });
}

} // namespace

TEST(SampleCategoriesTest, MadeOnceWithRulesThatAssignActivities)
{
    auto presenter = RecordingErrorPresenter::install();
    auto db = PotentiallyMutableDatabase::open(storetest::storePath());
    db->undoStack();
    SampleCategories::createSampleEntitiesIfNeeded(*db);
    EXPECT_TRUE(SampleCategories::sampleProjectsCreated());
    EXPECT_TRUE(SampleCategories::sampleFiltersCreated());
    EXPECT_EQ(count(*db, "SELECT count(*) FROM projects WHERE is_sample = 1"), 3);
    EXPECT_EQ(count(*db, "SELECT count(*) FROM filters WHERE is_sample = 1"), 2);
    EXPECT_EQ(db->undoStack()->count(), 0) << "no undo step";

    // The user deletes them: they do not come back.
    db->mutate([](DatabaseMutator& m) { m.connection().exec("UPDATE projects SET deleted_at = 1"); });
    SampleCategories::createSampleEntitiesIfNeeded(*db);
    EXPECT_EQ(count(*db, "SELECT count(*) FROM projects WHERE deleted_at IS NULL"), 0);
    EXPECT_TRUE(presenter->errors.empty());
}

TEST(SampleCategoriesTest, RulesOfTheSampleProjectsMatchLinuxApplications)
{
    auto db = PotentiallyMutableDatabase::open(storetest::storePath());
    SampleCategories::createSampleEntitiesIfNeeded(*db);
    int64_t id = 0;
    db->mutate([&](DatabaseMutator& m) {
        AppActivity a = storetest::activity(0, 10);
        a.bundleIdentifier = QStringLiteral("org.mozilla.firefox");
        a.applicationName = QStringLiteral("Firefox");
        id = m.insertAppActivity(a);
    });
    const auto activities = db->appActivities({-1, 100});
    ASSERT_EQ(activities.size(), 1u);
    std::optional<Project> project;
    db->mutate([&](DatabaseMutator& m) { project = m.project(activities[0].projectID.value_or(0)); });
    ASSERT_TRUE(project);
    EXPECT_EQ(project->title, QStringLiteral("Web Browsing"));
    (void)id;
}

TEST(SampleCategoriesTest, SampleDataIsInUseUntilTheUserHasActivitiesOfTheirOwn)
{
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    EXPECT_FALSE(wrapper->usingSampleData()) << "an empty store";
    ASSERT_TRUE(SampleDataGenerator::generateSampleDataIfNeeded(
        *wrapper->db(), SampleDataGenerator::defaultSampleDataSources(), QDateTime::currentDateTimeUtc()));
    EXPECT_TRUE(wrapper->usingSampleData());
    wrapper->db()->mutate([](DatabaseMutator& m) { m.insertAppActivity(storetest::activity(0, 1)); });
    EXPECT_FALSE(wrapper->usingSampleData());
}
