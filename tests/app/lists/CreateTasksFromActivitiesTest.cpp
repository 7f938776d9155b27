#include "app/lists/PerProjectHierarchicalActivityListController.h"

#include "tests/app/lists/ListFixtures.h"
#include "tests/support/TestSupport.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/KeyboardState.h"

#include <QCoreApplication>

#include <algorithm>

#include <gtest/gtest.h>

using namespace lists_test;

namespace {

// p1 (Firefox 0–200, Terminal 200–300), unassigned (Mail 300–450), p2 (Editor
// 450–570), p3 (Calendar 570–620): rows p1, p-, p2, p3 by duration.
const std::vector<Entry> fourProjects{{{"p1", "Firefox"}, 200},
                                      {{"p1", "Terminal"}, 100},
                                      {{"p-", "Mail"}, 150},
                                      {{"p2", "Editor"}, 120},
                                      {{"p3", "Calendar"}, 50}};

class CreateTasksFromActivitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                              QStringLiteral("/entries.sqlite"));
        ASSERT_TRUE(db);
        list.view()->resize(600, 400);
        list.view()->show();
        holder = std::make_shared<TreeHolder>();
        list.setActivityHolder(holder);
        holder->setTree(buildTree(fourProjects));
        list.reloadData();
        // The first and the last top-level row: p1 and p3, with p- and p2 between.
        const int rows = list.outlineView()->numberOfRows();
        ASSERT_GE(rows, 4);
        int last = -1;
        for (int row = 0; row < rows; ++row)
            if (list.outlineView()->levelForRow(row) == 0) last = row;
        list.outlineView()->selectRowIndexes({0, last}, false);
    }
    void prepare()
    {
        list.db = db;
        list.queueForLongRunningTasks = &queue;
    }
    std::vector<ZelmorDatabase::TaskActivity> entries() const { return db->taskActivities({-1e6, 1e6}); }

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    platform::OperationQueue queue;
    PerProjectHierarchicalActivityListController list;
    std::shared_ptr<TreeHolder> holder;
};

} // namespace

TEST_F(CreateTasksFromActivitiesTest, WithAltTheSelectedRowsBecomeEntriesAtOnceOverTheirWholeSpan)
{
    prepare();
    platform::ui::KeyboardState::ScopedOverride alt(Qt::AltModifier);
    list.createTasksFromSelectedActivities(std::nullopt);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !entries().empty(); }, 20000));
    const auto written = entries();
    // One span from the first row's start to the last row's end, the gap between
    // them included (the neighbours lie less than five minutes apart).
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.front().startDate, 0);
    EXPECT_EQ(written.front().endDate, 620);
    EXPECT_TRUE(list.presentedViewControllers().isEmpty());
}

TEST_F(CreateTasksFromActivitiesTest, WithoutAltTheSheetShowsThemFirstAndNothingIsWritten)
{
    prepare();
    platform::ui::KeyboardState::ScopedOverride none(Qt::NoModifier);
    list.createTasksFromSelectedActivities(std::nullopt);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !list.presentedViewControllers().isEmpty(); }, 20000));
    EXPECT_TRUE(entries().empty());
}

TEST_F(CreateTasksFromActivitiesTest, AListNeverPreparedOrWithoutSelectionDoesNothing)
{
    platform::ui::KeyboardState::ScopedOverride alt(Qt::AltModifier);
    list.createTasksFromSelectedActivities(std::nullopt);
    prepare();
    list.outlineView()->selectRowIndexes({}, false);
    list.createTasksFromSelectedActivities(std::nullopt);
    queue.waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(list.presentedViewControllers().isEmpty());
}

TEST(ActivitiesOfDisplayables, RowOrderIsKeptAndOtherRowsAddNothing)
{
    const auto tree = buildTree(fourProjects);
    std::vector<const ZelmorUI::ActivityListDisplayable*> rows;
    for (const auto& child : tree->children())
        rows.push_back(child.get());
    rows.push_back(nullptr);
    std::reverse(rows.begin(), rows.end());
    QStringList applications;
    for (const auto& activity : ActivityListController::appActivitiesOfDisplayables(rows))
        applications << activity.activity.bundleIdentifier;
    // The last top-level row (p3) first; within p1 its own order.
    EXPECT_EQ(applications, (QStringList{"Calendar", "Editor", "Mail", "Firefox", "Terminal"}));
}
