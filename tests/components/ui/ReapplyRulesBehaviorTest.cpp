#include "components/ui/ReapplyRulesBehavior.h"

#include "components/database/PotentiallyMutableDatabase.h"

#include "platform/foundation/OperationQueue.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace ZelmorUI;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::Predicate;
using ZelmorDatabase::ProjectSetBy;
using Shown = FilteredTimelineHolder<AppActivityWithStrings>;

namespace {

const DateRangeHolder kRange{820454400, 820454400 + 86400};

class ReapplyRulesBehaviorTest : public testing::Test {
protected:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    int64_t drafts = 0, reviews = 0;

    void SetUp() override
    {
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(
            zelmor::test::testHome() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() +
            ".sqlite");
        db->mutate([&](DatabaseMutator& m) {
            drafts = m.insertProject(std::nullopt, "Drafts", std::nullopt, {}, 1, false, {}, {}).id;
            reviews = m.insertProject(std::nullopt, "Reviews", std::nullopt, {}, 1, false, {}, {}).id;
        });
    }

    int64_t insert(double offset, const QString& title)
    {
        int64_t id = 0;
        db->mutate([&](DatabaseMutator& m) {
            AppActivity a;
            a.startDate = kRange.startDate + offset;
            a.endDate = a.startDate + 60;
            a.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
            a.windowTitle = title;
            id = m.insertAppActivity(a);
        });
        return id;
    }
    void setRule(int64_t project, const QString& titleContains)
    {
        db->mutate([&](DatabaseMutator& m) {
            m.setProjectPredicate(
                project,
                Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains, titleContains));
        });
    }
    AppActivity activity(int64_t id)
    {
        std::optional<AppActivity> a;
        db->mutate([&](DatabaseMutator& m) { a = m.appActivity(id); });
        return *a;
    }
};

} // namespace

// Activities written before the rules existed; the user put one of them into a
// project by hand. Reapplying for a project touches only what its rules reach, and
// never the user's choice.
TEST_F(ReapplyRulesBehaviorTest, ReappliesForSelectedProjectsKeepingTheUsersAssignments)
{
    const int64_t draft = insert(0, "draft one");
    const int64_t handPicked = insert(100, "draft two");
    const int64_t review = insert(200, "review notes");
    const int64_t elsewhere = insert(86400 * 3, "draft far away");
    db->mutate([&](DatabaseMutator& m) { m.setProjectIDOfAppActivities(reviews, {handPicked}); });
    setRule(drafts, "draft");
    setRule(reviews, "review");

    BehaviorRelay<Shown> shown{Shown{}};
    ReapplyRulesBehavior behavior(db, shown.asObservable(), nullptr);
    behavior.projectIDs().accept({drafts});
    EXPECT_EQ(activity(draft).projectID, std::nullopt) << "nothing shown yet: no range to work on";

    shown.accept(Shown{TimelineHolder<AppActivityWithStrings>({}, kRange), std::nullopt});
    behavior.projectIDs().accept({drafts});
    EXPECT_EQ(activity(draft).projectID, drafts);
    EXPECT_EQ(activity(draft).projectSetBy, ProjectSetBy::rule);
    EXPECT_EQ(activity(handPicked).projectID, reviews) << "the user's choice stays";
    EXPECT_EQ(activity(handPicked).projectSetBy, ProjectSetBy::user);
    EXPECT_EQ(activity(review).projectID, std::nullopt) << "another project's rule is not applied";
    EXPECT_EQ(activity(elsewhere).projectID, std::nullopt) << "outside the shown range";

    behavior.trigger().accept();
    EXPECT_EQ(activity(review).projectID, reviews) << "all projects";
    EXPECT_EQ(activity(handPicked).projectID, reviews);
}

TEST_F(ReapplyRulesBehaviorTest, WorksOnTheSpanSelectedOnTheTimelineOnTheQueue)
{
    const int64_t early = insert(0, "draft early");
    const int64_t late = insert(7200, "draft late");
    setRule(drafts, "draft");
    const TimelineHolder<AppActivityWithStrings> all({}, kRange);
    BehaviorRelay<Shown> shown{Shown{all, all.overlapping({kRange.startDate + 3600, kRange.endDate})}};
    platform::OperationQueue queue;
    ReapplyRulesBehavior behavior(db, shown.asObservable(), &queue);
    behavior.trigger().accept();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(activity(late).projectID, drafts);
    EXPECT_EQ(activity(early).projectID, std::nullopt) << "before the selected span";
}
