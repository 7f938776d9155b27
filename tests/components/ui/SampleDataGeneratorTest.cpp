#include "components/ui/SampleDataGenerator.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/InfoLoggerDatabaseStore.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/StatusItemInfoProvider.h"
#include "components/ui/TaskActivityQuickStartProvider.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include "components/database/ReferenceDate.h"
#include "components/database/StoreError.h"

#include "tests/components/database/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace ZelmorUI;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::DateRangeHolder;

namespace {

const DateRangeHolder kAllTime{-1e12, 1e12};

// A Thursday afternoon: the week before it has five working days.
const QDateTime kNow(QDate(2024, 3, 14), QTime(15, 0));

class CallbackSource : public SampleDataSource {
public:
    explicit CallbackSource(std::function<void(DatabaseMutator&)> body) : m_body(std::move(body)) {}
    void generateSampleData(DatabaseMutator& mutator, SampleDataContext&) override { m_body(mutator); }

private:
    std::function<void(DatabaseMutator&)> m_body;
};

struct Counts {
    size_t activities, entries, rootProjects;
    bool operator==(const Counts&) const = default;
};

Counts counts(const DatabaseWrapper& wrapper)
{
    return {wrapper.db()->appActivities(kAllTime).size(), wrapper.db()->taskActivities(kAllTime).size(),
            wrapper.db()->projectTree().size()};
}

} // namespace

TEST(SampleDataGeneratorTest, NewStoreGetsAWeekOfSampleDataOnce)
{
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    auto& db = *wrapper->db();
    ASSERT_TRUE(SampleDataGenerator::generateSampleDataIfNeeded(
        db, SampleDataGenerator::defaultSampleDataSources(), kNow));

    const auto activities = db.appActivities(kAllTime);
    ASSERT_GT(activities.size(), 100u);
    const double now = ZelmorDatabase::referenceSecondsFromDateTime(kNow);
    const double weekAgo = ZelmorDatabase::referenceSecondsFromDateTime(kNow.addDays(-7));
    double recorded = 0;
    for (const auto& a : activities) {
        EXPECT_TRUE(a.isSample);
        EXPECT_GE(a.startDate, weekAgo);
        EXPECT_LE(a.endDate, now);
        recorded += a.duration();
    }
    EXPECT_GT(recorded, 4 * 5 * 3600.0); // most of five working days
    EXPECT_GT(std::count_if(activities.begin(), activities.end(), [](const auto& a) { return a.projectID; }),
              0);

    const auto entries = db.taskActivities(kAllTime);
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) {
        EXPECT_TRUE(e.isSample);
        EXPECT_LE(*e.endDate, now);
    }

    const auto tree = db.projectTree();
    ASSERT_FALSE(tree.empty());
    EXPECT_FALSE(tree[0].children.empty());
    for (const auto& root : tree)
        EXPECT_TRUE(root.project.isSample);

    const Counts once = counts(*wrapper);
    EXPECT_FALSE(wrapper->generateSampleDataIfNeeded(SampleDataGenerator::defaultSampleDataSources()));
    EXPECT_EQ(counts(*wrapper), once);
}

TEST(SampleDataGeneratorTest, StoreWithDataNeverGetsSampleData)
{
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    ASSERT_TRUE(wrapper->db()->mutateOrPresentError(
        __FILE__, __LINE__, [](DatabaseMutator& m) { m.insertAppActivity(storetest::activity(1, 2)); }));
    EXPECT_FALSE(wrapper->generateSampleDataIfNeeded(SampleDataGenerator::defaultSampleDataSources()));
    EXPECT_EQ(counts(*wrapper), (Counts{1, 0, 0}));

    // Not even once the user's data is gone again.
    ASSERT_TRUE(wrapper->db()->mutateOrPresentError(
        __FILE__, __LINE__, [](DatabaseMutator& m) { m.connection().exec("DELETE FROM app_activities"); }));
    EXPECT_FALSE(wrapper->generateSampleDataIfNeeded(SampleDataGenerator::defaultSampleDataSources()));
    EXPECT_EQ(counts(*wrapper), (Counts{0, 0, 0}));
}

TEST(SampleDataGeneratorTest, FailingSourceLeavesNoSampleDataAndAllowsALaterRun)
{
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    auto sources = SampleDataGenerator::defaultSampleDataSources();
    sources.append(
        std::make_shared<CallbackSource>([](DatabaseMutator&) { throw std::runtime_error("no room"); }));

    EXPECT_THROW(wrapper->generateSampleDataIfNeeded(sources), ZelmorDatabase::StoreError);
    EXPECT_EQ(counts(*wrapper), (Counts{0, 0, 0}));

    EXPECT_TRUE(wrapper->generateSampleDataIfNeeded(SampleDataGenerator::defaultSampleDataSources()));
}

// The sample week is for the main application's first look. The tracker never
// counts it, edits it or offers its entries, and the user's first own activity
// takes it away; sample projects stay, since the user may have adopted them.
TEST(SampleDataGeneratorTest, TheTrackerNeverUsesSampleRowsAndTheFirstOwnActivityRemovesThem)
{
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    const auto db = wrapper->db();
    ASSERT_TRUE(SampleDataGenerator::generateSampleDataIfNeeded(
        *db, SampleDataGenerator::defaultSampleDataSources(), kNow));
    const Counts sample = counts(*wrapper);
    ASSERT_GT(sample.entries, 0u);

    const auto provider = [db] { return db; };
    OngoingTaskActivityManager timers(provider);
    EXPECT_TRUE(timers.recentDistinctActivities(10).empty()) << "no sample entry is offered to start";
    EXPECT_FALSE(timers.latestActivity()) << "nor edited as the latest";
    TaskActivityQuickStartProvider quickStart([&timers] {
        return std::shared_ptr<OngoingTaskActivityManager>(&timers, [](OngoingTaskActivityManager*) {});
    });
    platform::ui::Menu menu;
    menu.addItem(new platform::ui::MenuItem(QStringLiteral("Start Timer…"), QStringLiteral("startTask:")));
    quickStart.insertQuickStartMenuItemsInto(menu);
    EXPECT_EQ(menu.items().size(), 1) << "the menu gets no sample entries";

    StatusItemInfoProvider status(provider);
    status.setClock([] { return kNow; });
    EXPECT_EQ(status.summary().trackedToday, 0.0) << "sample activities of today are not the user's time";

    InfoLoggerDatabaseStore loop(provider);
    InfoLoggerActivityRecord own;
    own.start = kNow.addSecs(60);
    own.end = kNow.addSecs(65);
    own.bundleIdentifier = QStringLiteral("org.kde.kate");
    std::vector<InfoLoggerActivityRecord*> batch{&own};
    ASSERT_TRUE(loop.commit(batch));

    const auto activities = db->appActivities(kAllTime);
    ASSERT_EQ(activities.size(), 1u);
    EXPECT_EQ(activities[0].id, *own.storeIdentifier);
    EXPECT_TRUE(db->taskActivities(kAllTime).empty());
    EXPECT_EQ(db->projectTree().size(), sample.rootProjects);
    EXPECT_FALSE(wrapper->generateSampleDataIfNeeded(SampleDataGenerator::defaultSampleDataSources()))
        << "and it never comes back";
}
