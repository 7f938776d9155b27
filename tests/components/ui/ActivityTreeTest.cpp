#include "ActivityFixture.h"

#include "components/ui/ChronologicalGrouping.h"
#include "components/ui/DetailsGrouping.h"
#include "components/ui/HierarchicalActivityHolder.h"
#include "components/ui/IndividualActivityGrouping.h"
#include "components/ui/OverviewActivityGroupingByProject.h"
#include "components/ui/SplitGrouping.h"
#include "components/ui/UnifiedGrouping.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTimeZone>

using namespace ZelmorUI;
using zelmor::test::ActivityFixture;
using zelmor::test::dumpTree;
using Snapshot = HierarchicalActivityHolder::Snapshot;

namespace {

Snapshot snapshotOf(const ActivityFixture& f, std::shared_ptr<const HierarchicalGroupingMode> mode)
{
    Snapshot s;
    s.dateRange = ActivityFixture::kDay;
    s.appActivities = std::make_shared<const std::vector<ZelmorDatabase::AppActivityWithStrings>>(f.apps);
    s.taskActivities = std::make_shared<const std::vector<ZelmorDatabase::TaskActivity>>(f.entries);
    s.unfilteredTaskActivities = s.taskActivities;
    s.projects = f.projectsHolder();
    s.groupingMode = mode;
    s.sortDescriptor = mode->sortDescriptor();
    s.now = ActivityFixture::at(600);
    s.timeZone = QTimeZone::utc();
    return s;
}

QStringList treeOf(std::shared_ptr<const HierarchicalGroupingMode> mode, const ActivityFixture& f = {})
{
    return dumpTree(*HierarchicalActivityHolder::build(snapshotOf(f, std::move(mode))));
}

} // namespace

// Each mode's tree of the fixture, with the minutes each row counts.
TEST(ActivityTree, UnifiedGroupsByProjectAndWrapsActivitiesInTheirTimeEntries)
{
    // The entry "Fix login form" counts its 30 minutes; what was recorded during it
    // shows under it without counting again, and only the rest of "Docs" counts outside.
    EXPECT_EQ(treeOf(std::make_shared<UnifiedGrouping>()), (QStringList{
                                                               "Client work 110",
                                                               "  Website 55",
                                                               "    Fix login form 30",
                                                               "      Firefox 25",
                                                               "        Login – Example 20",
                                                               "        Docs – Example 5",
                                                               "      Terminal 5",
                                                               "        make 5",
                                                               "    Firefox 25",
                                                               "      Docs – Example 25",
                                                               "  Call with Anna 30",
                                                               "  Support 25",
                                                               "    Terminal 25",
                                                               "      make 25",
                                                               "No Project 25",
                                                               "  Files 15",
                                                               "    Downloads 15",
                                                               "  Firefox 10",
                                                               "    News 10",
                                                           }));
}

TEST(ActivityTree, UnifiedOptionsChangeTheLevels)
{
    // Without wrapping, time entries are left out and every activity counts in full;
    // without nesting and grouping by application, titles sit right under each project.
    EXPECT_EQ(treeOf(std::make_shared<UnifiedGrouping>(UnifiedGrouping::Options{false, false, false})),
              (QStringList{
                  "Website 50",
                  "  Docs – Example 30",
                  "  Login – Example 20",
                  "Support 30",
                  "  make 30",
                  "No Project 25",
                  "  Downloads 15",
                  "  News 10",
              }));
}

TEST(ActivityTree, ChronologicalSplitsActivitiesAtHourBoundaries)
{
    EXPECT_EQ(treeOf(std::make_shared<ChronologicalGrouping>()), (QStringList{
                                                                     "2027-01-01 165",
                                                                     "  09:00 90",
                                                                     "    Firefox 50",
                                                                     "      Docs – Example 30",
                                                                     "      Login – Example 20",
                                                                     "    Fix login form 30",
                                                                     "    Terminal 10",
                                                                     "      make 10",
                                                                     "  10:00 45",
                                                                     "    Terminal 20",
                                                                     "      make 20",
                                                                     "    Files 15",
                                                                     "      Downloads 15",
                                                                     "    Firefox 10",
                                                                     "      News 10",
                                                                     "  11:00 30",
                                                                     "    Call with Anna 30",
                                                                 }));
}

TEST(ActivityTree, DetailsAbsorbsSingleChildrenUnlessTold)
{
    EXPECT_EQ(treeOf(std::make_shared<DetailsGrouping>()), (QStringList{
                                                               "Firefox 60",
                                                               "  example.org 50",
                                                               "    Docs – Example 30",
                                                               "    Login – Example 20",
                                                               "  news.example › News 10",
                                                               "[time entries] 60",
                                                               "  Fix login form 30",
                                                               "  Call with Anna 30",
                                                               "Terminal › /home/u/src/zelmor › make 30",
                                                               "Files › /home/u/Downloads › Downloads 15",
                                                           }));
    const QStringList unabsorbed = treeOf(std::make_shared<DetailsGrouping>(true));
    EXPECT_TRUE(unabsorbed.contains("Terminal 30"));
    EXPECT_TRUE(unabsorbed.contains("  /home/u/src/zelmor 30"));
    EXPECT_TRUE(unabsorbed.contains("    make 30"));
}

TEST(ActivityTree, IndividualListsEveryActivityAndEntryInOrder)
{
    EXPECT_EQ(treeOf(std::make_shared<IndividualActivityGrouping>()), (QStringList{
                                                                          "Docs – Example 30",
                                                                          "Fix login form 30",
                                                                          "Login – Example 20",
                                                                          "make 30",
                                                                          "Downloads 15",
                                                                          "News 10",
                                                                          "Call with Anna 30",
                                                                      }));
}

TEST(ActivityTree, OverviewByProjectHasOnlyTheProjectTree)
{
    EXPECT_EQ(treeOf(OverviewActivityGroupingByProject::sharedInstance()), (QStringList{
                                                                               "Client work 110",
                                                                               "  Website 55",
                                                                               "  Support 25",
                                                                               "No Project 25",
                                                                           }));
}

TEST(ActivityTree, SplitGivesApplicationsUnderTheirOwnProjects)
{
    EXPECT_EQ(treeOf(std::make_shared<SplitGrouping>()), (QStringList{
                                                             "Website 50",
                                                             "  Firefox 50",
                                                             "Support 30",
                                                             "  Terminal 30",
                                                             "No Project 25",
                                                             "  Files 15",
                                                             "  Firefox 10",
                                                         }));
}

TEST(ActivityTree, SelectedProjectsKeepTheirSubprojectsAndTheThresholdDropsShortActivities)
{
    ActivityFixture f;
    Snapshot s = snapshotOf(f, OverviewActivityGroupingByProject::sharedInstance());
    s.selectedProjects = {1};
    EXPECT_EQ(dumpTree(*HierarchicalActivityHolder::build(s)),
              (QStringList{"Client work 110", "  Website 55", "  Support 25"}));
    s.selectedProjects = {3};
    // Without Website's time entry, all of "make" counts for Support.
    EXPECT_EQ(dumpTree(*HierarchicalActivityHolder::build(s)),
              (QStringList{"Client work 30", "  Support 30"}));
    s.selectedProjects = {};
    s.durationThreshold = 16 * 60; // Files (15 min) and News (10 min) are shorter
    EXPECT_EQ(dumpTree(*HierarchicalActivityHolder::build(s)),
              (QStringList{"Client work 110", "  Website 55", "  Support 25"}));
}

TEST(ActivityTree, RunningEntriesEndNowAndEverythingIsCutToTheRange)
{
    ActivityFixture f;
    f.entries = {ActivityFixture::entry(7, "Running", 0, std::nullopt, 4)};
    f.apps = {};
    Snapshot s = snapshotOf(f, OverviewActivityGroupingByProject::sharedInstance());
    s.now = ActivityFixture::at(45);
    EXPECT_EQ(dumpTree(*HierarchicalActivityHolder::build(s)), QStringList{"Internal 45"});
    s.dateRange = {ActivityFixture::at(30), ActivityFixture::at(40)};
    EXPECT_EQ(dumpTree(*HierarchicalActivityHolder::build(s)), QStringList{"Internal 10"});
    s.dateRange = {ActivityFixture::at(60), ActivityFixture::at(90)};
    EXPECT_EQ(dumpTree(*HierarchicalActivityHolder::build(s)), QStringList{});
}

TEST(ActivityTree, NodeIdsAreEqualAcrossRebuilds)
{
    ActivityFixture f;
    const auto mode = std::make_shared<UnifiedGrouping>();
    const auto first = HierarchicalActivityHolder::build(snapshotOf(f, mode));
    // The same groups from edited entities, in another order and with new durations.
    std::reverse(f.apps.begin(), f.apps.end());
    f.apps.back().activity.endDate += 60;
    f.entries.front().title = QStringLiteral("Fix login form"); // same title, entry edited otherwise
    f.entries.front().notes = QStringLiteral("edited");
    f.projects[1].title = QStringLiteral("Web site");
    const auto second = HierarchicalActivityHolder::build(snapshotOf(f, mode));

    QHash<DetailedGroupSpecifierChain, QString> firstIDs;
    std::vector<const ActivityListHierarchyNode*> pending{first.get()};
    while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        EXPECT_FALSE(firstIDs.contains(node->id())) << "ids are unique within a tree";
        firstIDs.insert(node->id(), node->titleText());
        for (const auto& child : node->children())
            pending.push_back(child.get());
    }
    int matched = 0;
    pending = {second.get()};
    while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        EXPECT_TRUE(firstIDs.contains(node->id())) << node->titleText().toStdString();
        ++matched;
        for (const auto& child : node->children())
            pending.push_back(child.get());
    }
    EXPECT_EQ(matched, firstIDs.size());
}

TEST(ActivityTree, NodesKnowTheirParentIndexAndChildren)
{
    const auto root = HierarchicalActivityHolder::build(snapshotOf({}, std::make_shared<UnifiedGrouping>()));
    std::vector<const ActivityListHierarchyNode*> pending{root.get()};
    while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        ASSERT_EQ(node->childItems().size(), node->children().size());
        for (size_t i = 0; i < node->children().size(); ++i) {
            const auto& child = node->children()[i];
            EXPECT_EQ(child->parent(), node);
            EXPECT_EQ(child->indexInParent(), int(i));
            EXPECT_EQ(node->childItems()[i], child.get());
            pending.push_back(child.get());
        }
    }
    // The entry row's activities: the entry and what was recorded during it.
    const auto& website = *root->children()[0]->children()[0];
    const auto& entry = *website.children()[0];
    ASSERT_EQ(entry.titleText(), "Fix login form");
    const auto activities = entry.activityTree();
    EXPECT_EQ(
        std::count_if(activities.begin(), activities.end(), [](const auto& a) { return !a.isAppActivity(); }),
        1);
    EXPECT_EQ(activities.size(), 4u); // the entry and the parts of Docs, Login and make
    ASSERT_EQ(entry.firstActivityList().size(), 1u);
    EXPECT_EQ(entry.firstActivityList().front().taskActivity()->id, 1);
}

TEST(ActivityTree, SortingBlocksThatNeverAnswerSameKeepEqualRowsInOrder)
{
    ActivityFixture f;
    Snapshot s = snapshotOf(f, std::make_shared<IndividualActivityGrouping>());
    // Always "goes before": a comparator std::sort must not be given.
    s.sortDescriptor =
        HierarchySortDescriptor([](const ActivityListHierarchyNode& a, const ActivityListHierarchyNode& b) {
            return a.duration() >= b.duration();
        });
    const QStringList rows = dumpTree(*HierarchicalActivityHolder::build(s));
    ASSERT_EQ(rows.size(), 7);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].section(' ', -1).toInt(), rows[i].section(' ', -1).toInt());
    s.sortDescriptor =
        HierarchySortDescriptor(platform::ui::SortDescriptor{QStringLiteral("duration"), true});
    EXPECT_EQ(dumpTree(*HierarchicalActivityHolder::build(s)).front(), "News 10");
}

TEST(ActivityTree, ClosestItem)
{
    const auto root =
        HierarchicalActivityHolder::build(snapshotOf({}, std::make_shared<IndividualActivityGrouping>()));
    struct Case {
        int minute;
        bool onlyEdges;
        QString item;
        double distanceMinutes;
    };
    const Case cases[] = {
        {10, false, "Docs – Example", 0},   // inside an activity
        {10, true, "Docs – Example", 10},   // inside, but measured to the nearer edge
        {-5, false, "Docs – Example", 5},   // before everything
        {115, false, "Call with Anna", 5},  // in the gap: the entry at 11:00 is nearer than News
        {107, false, "News", 2},            // in the gap: News ended two minutes before
        {200, false, "Call with Anna", 50}, // after everything
        {26, false, "Docs – Example", 0},   // inside two rows: the first in the list wins
    };
    for (const Case& c : cases) {
        const auto closest = root->closestItem(ActivityFixture::at(c.minute), c.onlyEdges);
        ASSERT_TRUE(closest) << c.minute;
        EXPECT_EQ(closest->item->titleText(), c.item) << c.minute;
        EXPECT_DOUBLE_EQ(closest->distance, c.distanceMinutes * 60) << c.minute;
    }
    ActivityFixture empty;
    empty.apps = {};
    empty.entries = {};
    EXPECT_FALSE(HierarchicalActivityHolder::build(snapshotOf(empty, std::make_shared<UnifiedGrouping>()))
                     ->closestItem(ActivityFixture::at(0), false));
}

TEST(ActivityTree, TimerSuggestionsMergeFromTheRootDown)
{
    const auto root = HierarchicalActivityHolder::build(snapshotOf({}, std::make_shared<UnifiedGrouping>()));
    const auto& clientWork = *root->children()[0];
    const auto& website = *clientWork.children()[0];
    const auto& entry = *website.children()[0];
    const auto& firefoxInEntry = *entry.children()[0];
    const auto& login = *firefoxInEntry.children()[0];
    using S = ActivityListHierarchyNode::TimerSuggestion;
    EXPECT_EQ(clientWork.timerSuggestion(), (S{1, std::nullopt}));
    EXPECT_EQ(website.timerSuggestion(), (S{2, std::nullopt})); // a deeper project wins
    EXPECT_EQ(entry.timerSuggestion(), (S{2, QStringLiteral("Fix login form")}));
    // An application row names neither project nor title: no suggestion, even under a project.
    EXPECT_EQ(firefoxInEntry.timerSuggestion(), std::nullopt);
    // A title under an entry keeps the entry's project and gives its own title.
    EXPECT_EQ(login.timerSuggestion(), (S{2, QStringLiteral("Login – Example")}));
    const auto& noProject = *root->children()[1];
    EXPECT_EQ(noProject.timerSuggestion(), std::nullopt);
}

TEST(ActivityWrapper, ComparesTheEntitiesNotTheirCopies)
{
    const ActivityFixture f;
    EXPECT_EQ(ActivityWrapper(f.apps[0]), ActivityWrapper(f.apps[0]));
    EXPECT_FALSE(ActivityWrapper(f.apps[0]) == ActivityWrapper(f.apps[1]));
    EXPECT_FALSE(ActivityWrapper(f.entries[0]) == ActivityWrapper(f.apps[0]));
    EXPECT_EQ(ActivityWrapper(f.entries[1]).endDate(0), ActivityFixture::at(150));
    EXPECT_EQ(ActivityWrapper(ActivityFixture::entry(9, "Running", 10, std::nullopt, 1))
                  .endDate(ActivityFixture::at(12)),
              ActivityFixture::at(12));
}

TEST(ActivityTree, NodeIdsOutliveTheirTree)
{
    // A list remembers the ids of collapsed rows across rebuilds.
    DetailedGroupSpecifierChain id;
    {
        const auto root =
            HierarchicalActivityHolder::build(snapshotOf({}, std::make_shared<UnifiedGrouping>()));
        id = root->children()[0]->children()[0]->id();
    }
    const auto specifiers = id.specifiers();
    ASSERT_EQ(specifiers.size(), 2u);
    ASSERT_NE(specifiers[1].projectWrapper(), nullptr);
    EXPECT_EQ(specifiers[1].projectWrapper()->backingEntity->title, "Website");
    ASSERT_NE(specifiers[1].projectWrapper()->parent, nullptr);
    EXPECT_EQ(specifiers[1].projectWrapper()->parent->backingEntity->title, "Client work");
}
