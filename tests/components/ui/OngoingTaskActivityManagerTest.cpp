#include "components/ui/OngoingTaskActivityManager.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/TaskActivityQuickStartProvider.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace ZelmorUI;
using ZelmorDatabase::TaskActivity;

namespace {

const QDateTime t0 = QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);

// Answers every editor with what the test prepared, and remembers what it was shown.
class ScriptedEditor : public TaskActivityEditor {
public:
    void present(const TaskActivityEditorRequest& request, Completion completion) override
    {
        requests.push_back(request);
        completion(answer);
    }
    std::vector<TaskActivityEditorRequest> requests;
    std::optional<TaskActivityEditorValues> answer;
};

struct ManagerFixture : testing::Test {
    void SetUp() override
    {
        wrapper = DatabaseWrapper::sharedInstance();
        ASSERT_TRUE(wrapper);
        manager = std::make_shared<OngoingTaskActivityManager>();
        manager->setEditor(editor);
        manager->setClock([this] { return now; });
        updates = platform::NotificationCenter::defaultCenter().addObserver(
            OngoingTaskActivityManager::updatedNotification(), nullptr, std::nullopt,
            [this](const platform::Notification&) { ++updateCount; });
    }
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(updates); }

    std::vector<TaskActivity> allEntries() const { return wrapper->db()->taskActivities({0, 1e10}); }

    std::shared_ptr<DatabaseWrapper> wrapper;
    std::shared_ptr<ScriptedEditor> editor = std::make_shared<ScriptedEditor>();
    std::shared_ptr<OngoingTaskActivityManager> manager;
    QDateTime now = t0;
    platform::ObserverToken updates;
    int updateCount = 0;
};

} // namespace

TEST_F(ManagerFixture, StartsAndStopsARunningTimeEntryInTheStore)
{
    EXPECT_FALSE(manager->hasRunningActivity());
    editor->answer = TaskActivityEditorValues{.title = QStringLiteral("  Quarterly report "), .start = t0};
    manager->showEditorToStartTaskActivity();
    ASSERT_EQ(editor->requests.size(), 1u);
    EXPECT_EQ(editor->requests[0].kind, TaskActivityEditorRequest::Kind::startTimer);
    EXPECT_EQ(editor->requests[0].values.start, t0);

    ASSERT_TRUE(manager->hasRunningActivity());
    const auto running = manager->runningActivity();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->title, QStringLiteral("Quarterly report"));
    EXPECT_EQ(running->startDate, ZelmorDatabase::referenceSecondsFromDateTime(t0));
    EXPECT_EQ(updateCount, 1);

    now = t0.addSecs(25 * 60);
    QString shownTitle, shownBody;
    manager->setNotifier([&](const QString& title, const QString& body) {
        shownTitle = title;
        shownBody = body;
    });
    manager->stopRunningActivityWithShowNotification(true, false);
    EXPECT_FALSE(manager->hasRunningActivity());
    EXPECT_EQ(updateCount, 2);
    EXPECT_EQ(shownTitle, QStringLiteral("Timer stopped"));
    EXPECT_EQ(shownBody, QStringLiteral("Quarterly report (0:25)"));

    const auto entries = allEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].endDate, ZelmorDatabase::referenceSecondsFromDateTime(t0.addSecs(25 * 60)));

    // Nothing runs: stopping again changes nothing and tells nobody.
    manager->stopRunningActivityWithShowNotification(true, true);
    EXPECT_EQ(updateCount, 2);
}

TEST_F(ManagerFixture, StartingASecondTimerEndsTheFirstWhereTheNewOneStarts)
{
    ASSERT_TRUE(manager->startTaskActivity({.title = QStringLiteral("First"), .start = t0}));
    ASSERT_TRUE(manager->startTaskActivity({.title = QStringLiteral("Second"), .start = t0.addSecs(600)}));
    const auto entries = allEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, QStringLiteral("First"));
    EXPECT_EQ(entries[0].endDate, ZelmorDatabase::referenceSecondsFromDateTime(t0.addSecs(600)));
    EXPECT_TRUE(entries[1].isRunning());
    EXPECT_EQ(manager->runningActivity()->title, QStringLiteral("Second"));
}

TEST_F(ManagerFixture, ACancelledEditorWritesNothing)
{
    editor->answer = std::nullopt;
    manager->showEditorToStartTaskActivity();
    EXPECT_EQ(editor->requests.size(), 1u);
    EXPECT_TRUE(allEntries().empty());
    EXPECT_EQ(updateCount, 0);
}

TEST_F(ManagerFixture, TheEditItemIsTitledByWhetherATimerRuns)
{
    platform::ui::MenuItem item(QStringLiteral("Edit"), QStringLiteral("editRunningOrLatestTask:"));
    manager->updateEditRunningOrLatestTaskMenuItem(item);
    EXPECT_EQ(item.title(), QStringLiteral("Edit Latest Time Entry…"));
    manager->startTaskActivity({.title = QStringLiteral("Running"), .start = t0});
    manager->updateEditRunningOrLatestTaskMenuItem(item);
    EXPECT_EQ(item.title(), QStringLiteral("Edit Running Timer…"));
    manager->stopRunningActivity(t0.addSecs(60));
    manager->updateEditRunningOrLatestTaskMenuItem(item);
    EXPECT_EQ(item.title(), QStringLiteral("Edit Latest Time Entry…"));
}

TEST_F(ManagerFixture, EditingTheLatestEntryChangesItAndRefusesAnEndBeforeTheStart)
{
    manager->startTaskActivity({.title = QStringLiteral("Draft"), .start = t0});
    manager->stopRunningActivity(t0.addSecs(3600));

    editor->answer = TaskActivityEditorValues{
        .title = QStringLiteral("Final"), .start = t0.addSecs(60), .end = t0.addSecs(1800)};
    manager->editRunningOrLatestTask();
    ASSERT_EQ(editor->requests.size(), 1u);
    EXPECT_EQ(editor->requests[0].kind, TaskActivityEditorRequest::Kind::editFinished);
    EXPECT_EQ(editor->requests[0].values.title, QStringLiteral("Draft"));
    EXPECT_EQ(editor->requests[0].values.end, t0.addSecs(3600));
    auto entries = allEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, QStringLiteral("Final"));
    EXPECT_EQ(entries[0].startDate, ZelmorDatabase::referenceSecondsFromDateTime(t0.addSecs(60)));
    EXPECT_EQ(entries[0].endDate, ZelmorDatabase::referenceSecondsFromDateTime(t0.addSecs(1800)));

    editor->answer =
        TaskActivityEditorValues{.title = QStringLiteral("Broken"), .start = t0, .end = t0.addSecs(-5)};
    manager->editRunningOrLatestTask();
    entries = allEntries();
    EXPECT_EQ(entries[0].title, QStringLiteral("Final"));
}

TEST_F(ManagerFixture, AStopNotificationFromAnotherProgramStopsTheTimer)
{
    auto& distributed = platform::DistributedNotificationCenter::defaultCenter();
    if (!distributed.isAvailable()) GTEST_SKIP() << "no session bus";
    manager->startTaskActivity({.title = QStringLiteral("Call"), .start = t0});
    ASSERT_TRUE(manager->hasRunningActivity());
    ASSERT_TRUE(distributed.post(OngoingTaskActivityManager::stopNotification()));
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return !manager->hasRunningActivity(); }));
}

TEST_F(ManagerFixture, TheMainApplicationsStartRequestStartsTheTimerInTheTracker)
{
    auto& distributed = platform::DistributedNotificationCenter::defaultCenter();
    if (!distributed.isAvailable()) GTEST_SKIP() << "no session bus";
    int64_t project = 0;
    ASSERT_TRUE(
        wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            project =
                m.insertProject(std::nullopt, QStringLiteral("Client"), std::nullopt, {}, 1, false, {}, {})
                    .id;
        }));
    OngoingTaskActivityManager reader({}, OngoingTaskActivityManager::Mode::mainApplication);
    int readerChanges = 0;
    QObject::connect(&reader, &OngoingTaskActivityManager::changed, [&] { ++readerChanges; });

    ASSERT_TRUE(OngoingTaskActivityManager::requestStart(
        {.title = QStringLiteral("Report"), .projectID = project, .start = t0.addSecs(-60)}));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return manager->hasRunningActivity(); }));
    const TaskActivity running = *manager->runningActivity();
    EXPECT_EQ(running.title, QStringLiteral("Report"));
    EXPECT_EQ(running.projectID, project);
    EXPECT_EQ(running.startDate, ZelmorDatabase::referenceSecondsFromDateTime(t0.addSecs(-60)));

    // The reader follows the tracker's announcement and tells the entry's project.
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return readerChanges > 0; }));
    const auto info = reader.runningTaskActivityInfo();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->project);
    EXPECT_EQ(info->project->title, QStringLiteral("Client"));
}

TEST_F(ManagerFixture, TheMainApplicationsManagerNeverActsOnRequests)
{
    auto& distributed = platform::DistributedNotificationCenter::defaultCenter();
    if (!distributed.isAvailable()) GTEST_SKIP() << "no session bus";
    manager->startTaskActivity({.title = QStringLiteral("Call"), .start = t0});
    manager.reset(); // no tracker in this process any more
    OngoingTaskActivityManager reader({}, OngoingTaskActivityManager::Mode::mainApplication);
    ASSERT_TRUE(distributed.post(OngoingTaskActivityManager::stopNotification()));
    ASSERT_TRUE(OngoingTaskActivityManager::requestStart({.title = QStringLiteral("Other")}));
    // Both signals have arrived once this one has.
    bool marker = false;
    const auto token = distributed.addObserver(QStringLiteral("ZelmorTestMarker"),
                                               [&](const QString&, const QVariantMap&) { marker = true; });
    ASSERT_TRUE(distributed.post(QStringLiteral("ZelmorTestMarker")));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return marker; }));
    distributed.removeObserver(token);
    EXPECT_TRUE(reader.hasRunningActivity());
    ASSERT_EQ(allEntries().size(), 1u);
    EXPECT_EQ(allEntries()[0].title, QStringLiteral("Call"));
}

TEST_F(ManagerFixture, AStartRequestIsCheckedBeforeItIsCarriedOut)
{
    int64_t project = 0;
    ASSERT_TRUE(
        wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            project =
                m.insertProject(std::nullopt, QStringLiteral("Client"), std::nullopt, {}, 1, false, {}, {})
                    .id;
        }));
    const double past = ZelmorDatabase::referenceSecondsFromDateTime(t0.addSecs(-600));
    const double future = ZelmorDatabase::referenceSecondsFromDateTime(t0.addSecs(600));
    struct Case {
        const char* what;
        QVariantMap userInfo;
        bool taken;
        QString title;
        std::optional<int64_t> projectID;
        QDateTime start;
    };
    const Case cases[] = {
        {"all values",
         {{"title", "Report"}, {"projectID", qint64(project)}, {"start", past}},
         true,
         "Report",
         project,
         t0.addSecs(-600)},
        {"an unknown project",
         {{"title", "Report"}, {"projectID", qint64(project + 100)}},
         true,
         "Report",
         std::nullopt,
         t0},
        {"a start in the future", {{"start", future}}, true, "", std::nullopt, t0},
        {"values of other types",
         {{"title", 42}, {"projectID", "7"}, {"start", "yesterday"}},
         true,
         "",
         std::nullopt,
         t0},
        {"1,000 characters",
         {{"title", QString(1000, QLatin1Char('x'))}},
         true,
         QString(1000, QLatin1Char('x')),
         std::nullopt,
         t0},
        {"a longer title", {{"title", QString(1001, QLatin1Char('x'))}}, false, "", std::nullopt, t0},
    };
    for (const Case& c : cases) {
        const auto values = OngoingTaskActivityManager::valuesOfStartRequest(c.userInfo, *wrapper->db(), t0);
        ASSERT_EQ(values.has_value(), c.taken) << c.what;
        if (!values) continue;
        EXPECT_EQ(values->title, c.title) << c.what;
        EXPECT_EQ(values->projectID, c.projectID) << c.what;
        EXPECT_EQ(values->start, c.start) << c.what;
    }
}

TEST(OngoingTaskActivityManager, WithoutAStoreEverythingReturnsEarly)
{
    OngoingTaskActivityManager manager([] { return nullptr; });
    auto editor = std::make_shared<ScriptedEditor>();
    manager.setEditor(editor);
    EXPECT_FALSE(manager.hasRunningActivity());
    manager.showEditorToStartTaskActivity();
    manager.editRunningOrLatestTask();
    EXPECT_TRUE(editor->requests.empty());
    EXPECT_FALSE(manager.startTaskActivity({.title = QStringLiteral("x")}));
}

TEST_F(ManagerFixture, QuickStartItemsComeFromRecentEntriesAndStartATimer)
{
    const char* titles[] = {"Mail", "Design", "Mail", "Review", "Mail", "Planning", "Budget", "Hiring"};
    QDateTime start = t0;
    for (const char* title : titles) {
        manager->startTaskActivity({.title = QString::fromLatin1(title), .start = start});
        start = start.addSecs(600);
    }
    manager->stopRunningActivity(start);

    platform::ui::Menu menu;
    menu.addItem(QStringLiteral("Start Timer…"), QStringLiteral("startTask:"));
    menu.addItem(QStringLiteral("Quit"), QStringLiteral("askToQuit:"));
    TaskActivityQuickStartProvider provider([this] { return manager; });

    auto titlesOf = [&] {
        QStringList result;
        for (auto* item : menu.items())
            result << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
        return result;
    };
    provider.insertQuickStartMenuItemsInto(menu);
    const QStringList expected{QStringLiteral("Start Timer…"),     QStringLiteral("-"),
                               QStringLiteral("Start “Hiring”"),   QStringLiteral("Start “Budget”"),
                               QStringLiteral("Start “Planning”"), QStringLiteral("Start “Mail”"),
                               QStringLiteral("Start “Review”"),   QStringLiteral("Quit")};
    EXPECT_EQ(titlesOf(), expected);
    // Opening the menu again replaces them rather than adding more.
    provider.insertQuickStartMenuItemsInto(menu);
    EXPECT_EQ(titlesOf(), expected);

    auto* review = menu.itemWithTitle(QStringLiteral("Start “Review”"));
    ASSERT_TRUE(review);
    now = start.addSecs(60);
    platform::ui::Application application;
    ASSERT_TRUE(menu.performActionForItem(review));
    const auto running = manager->runningActivity();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->title, QStringLiteral("Review"));
}
