#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"

#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace ZelmorDatabase;
using zelmor::test::StoreFixtureOptions;

TEST(StoreFixtureTest, ADayIsSeededTheSameWayEveryTimeWithTheShapeBenchmarksExpect)
{
    auto first = PotentiallyMutableDatabase::open(storetest::storePath(QStringLiteral("a.sqlite")));
    auto second = PotentiallyMutableDatabase::open(storetest::storePath(QStringLiteral("b.sqlite")));
    const auto fixture = zelmor::test::generateStoreFixture(*first, {});
    zelmor::test::generateStoreFixture(*second, {});

    EXPECT_EQ(fixture.appActivityCount, 400000 / 365);
    EXPECT_EQ(fixture.projectIDs.size(), 60u);
    EXPECT_EQ(fixture.teams.size(), 2u);
    const auto a = first->appActivities(fixture.range);
    const auto b = second->appActivities(fixture.range);
    ASSERT_EQ(a.size(), size_t(fixture.appActivityCount));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i += 97)
        EXPECT_EQ(a[i].windowTitle, b[i].windowTitle);

    const auto holder = CombinedProjectsHolder::fetchLatest(*first);
    EXPECT_EQ(holder->holders().size(), 3u) << "personal and two teams";
    int withRules = 0, grandchildren = 0;
    for (const ProjectWrapper* w : holder->projectsByID()) {
        withRules += w->backingEntity->predicate ? 1 : 0;
        grandchildren += w->parent && w->parent->parent ? 1 : 0;
    }
    EXPECT_EQ(withRules, 30);
    EXPECT_GT(grandchildren, 0);
    int assigned = 0, nonLatin = 0;
    for (const AppActivity& activity : a) {
        assigned += activity.projectID ? 1 : 0;
        nonLatin +=
            activity.windowTitle->contains(QRegularExpression(QStringLiteral("\\p{Han}|\\p{Cyrillic}"))) ? 1
                                                                                                         : 0;
    }
    EXPECT_GT(assigned, 0) << "the rules assign while writing";
    EXPECT_GT(nonLatin, 0);
}
