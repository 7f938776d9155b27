#include "components/ui/BatchCreateTasksBehavior.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/BatchCreateTaskPreviewFactory.h"
#include "components/ui/BatchCreateTasksSheetController.h"

#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/ui/ViewController.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using namespace ZelmorUI;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

namespace {

constexpr double kDay = 86400;
const DateRangeHolder day{820454400, 820454400 + kDay};

AppActivityWithStrings activity(double from, double to, std::optional<int64_t> project = {},
                                const QString& application = QStringLiteral("Kate"))
{
    AppActivityWithStrings a;
    a.activity.startDate = day.startDate + from;
    a.activity.endDate = day.startDate + to;
    a.activity.bundleIdentifier = QStringLiteral("org.kde.kate");
    a.activity.applicationName = application;
    a.activity.projectID = project;
    return a;
}

TaskActivity entry(double from, std::optional<double> to)
{
    TaskActivity e;
    e.startDate = day.startDate + from;
    if (to) e.endDate = day.startDate + *to;
    return e;
}

SortedAppActivities sorted(std::vector<AppActivityWithStrings> activities)
{
    return SortedAppActivities([](const AppActivityWithStrings& a) { return a.activity.startDate; },
                               std::move(activities));
}

std::vector<std::pair<double, double>> spans(const std::vector<TaskActivityProposal>& proposals)
{
    std::vector<std::pair<double, double>> result;
    for (const auto& p : proposals)
        result.emplace_back(p.range.startDate - day.startDate, p.range.endDate - day.startDate);
    return result;
}

} // namespace

TEST(BatchCreateTasksBehavior, NeighboursMergeAndEntriesKeepTheirTime)
{
    using Spans = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        std::vector<AppActivityWithStrings> activities;
        std::vector<TaskActivity> entries;
        Spans expected;
    };
    const Case cases[] = {
        {"a gap under five minutes merges", {activity(0, 600), activity(899, 1200)}, {}, {{0, 1200}}},
        {"five minutes apart: two entries",
         {activity(0, 600), activity(900, 1200)},
         {},
         {{0, 600}, {900, 1200}}},
        {"an overlap merges", {activity(0, 600), activity(300, 500), activity(550, 700)}, {}, {{0, 700}}},
        {"an entry in the middle splits",
         {activity(0, 3600)},
         {entry(1200, 1800)},
         {{0, 1200}, {1800, 3600}}},
        {"a running entry covers to the end", {activity(0, 3600)}, {entry(1200, std::nullopt)}, {{0, 1200}}},
        {"deleted entries cover nothing",
         {activity(0, 3600)},
         {[] {
             TaskActivity e = entry(0, 3600);
             e.deletedAt = 1;
             return e;
         }()},
         {{0, 3600}}},
        {"leftovers under a minute go", {activity(0, 3600)}, {entry(30, 3570)}, {}},
        {"clipped to the range",
         {activity(-600, 600), activity(kDay - 300, kDay + 600)},
         {},
         {{0, 600}, {kDay - 300, kDay}}},
        {"nothing in range", {activity(-600, -10)}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            spans(BatchCreateTasksBehavior::proposals(sorted(c.activities), c.entries, day, std::nullopt)),
            c.expected)
            << c.what;
}

TEST(BatchCreateTasksBehavior, TheProjectIsTheSuggestedOneElseTheGuess)
{
    const auto activities = sorted({activity(0, 1000, 7, QStringLiteral("Kate")),
                                    activity(1000, 1400, 8, QStringLiteral("Firefox")),
                                    activity(1400, 1500, std::nullopt, QStringLiteral("Firefox")),
                                    // an hour later: its own entry, no project reaches the share
                                    activity(5000, 5100, 9), activity(5100, 5400)});
    const auto guessed = BatchCreateTasksBehavior::proposals(activities, {}, day, std::nullopt);
    ASSERT_EQ(guessed.size(), 2u);
    EXPECT_EQ(guessed[0].projectID, 7);
    EXPECT_EQ(guessed[0].title, QStringLiteral("Kate"));
    EXPECT_EQ(guessed[1].projectID, std::nullopt);
    const auto suggested = BatchCreateTasksBehavior::proposals(activities, {}, day, 3);
    ASSERT_EQ(suggested.size(), 2u);
    EXPECT_EQ(suggested[0].projectID, 3);
    EXPECT_EQ(suggested[1].projectID, 3);
}

TEST(BatchCreateTasksBehavior, TheProposalsAreWrittenInOneGo)
{
    const auto db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                                     QStringLiteral("/batch.sqlite"));
    ASSERT_TRUE(db);
    int64_t project = 0;
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
        project =
            m.insertProject(std::nullopt, QStringLiteral("Client"), std::nullopt, {}, 1, false, {}, {}).id;
    }));
    const std::vector<TaskActivityProposal> proposals{
        {{day.startDate, day.startDate + 600}, project, QStringLiteral("Kate")},
        {{day.startDate + 900, day.startDate + 1200}, std::nullopt, QString()},
    };
    EXPECT_TRUE(BatchCreateTasksBehavior::write(*db, proposals));
    const std::vector<TaskActivity> written = db->taskActivities(day);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].title, QStringLiteral("Kate"));
    EXPECT_EQ(written[0].projectID, project);
    EXPECT_EQ(written[0].endDate, day.startDate + 600);
    EXPECT_EQ(written[1].title, std::nullopt);
    EXPECT_TRUE(written[1].deviceID.has_value());
    EXPECT_TRUE(BatchCreateTasksBehavior::write(*db, {}));
}

namespace {

// A store with one project, a sheet host in a window, and one virtual time for
// the queue and the main thread.
struct CreateTasksFixture : testing::Test {
    void SetUp() override
    {
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                              QStringLiteral("/create.sqlite"));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            project =
                m.insertProject(std::nullopt, QStringLiteral("Client"), std::nullopt, {}, 1, false, {}, {});
            TaskActivity existing = entry(1200, 1800);
            m.insertTaskActivity(existing);
        }));
        host.view()->resize(300, 200);
        host.view()->show();
    }

    std::vector<TaskActivity> entries() const { return db->taskActivities(day); }
    BatchCreateTasksSheetController* sheet() const
    {
        const auto presented = host.presentedViewControllers();
        return presented.isEmpty() ? nullptr
                                   : qobject_cast<BatchCreateTasksSheetController*>(presented.front());
    }
    void create(bool immediately, platform::ui::ViewController* sheetHost)
    {
        BatchCreateTasksBehavior::createTasks(db, sorted({activity(0, 3600)}), day, project, immediately,
                                              WorkQueue(time), sheetHost);
    }

    std::shared_ptr<platform::rx::VirtualTimeScheduler> time =
        std::make_shared<platform::rx::VirtualTimeScheduler>();
    platform::rx::ScopedMainScheduler main{time};
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    ZelmorDatabase::Project project;
    platform::ui::ViewController host;
};

} // namespace

TEST_F(CreateTasksFixture, AtOnceWritesWithoutTheSheet)
{
    create(true, &host);
    // Nothing happens before the queue has worked.
    EXPECT_EQ(entries().size(), 1u);
    time->run();
    EXPECT_FALSE(sheet());
    const auto written = entries();
    ASSERT_EQ(written.size(), 3u);
    // Around the existing entry, in the suggested project.
    EXPECT_EQ(written[0].endDate, day.startDate + 1200);
    EXPECT_EQ(written[0].projectID, project.id);
    EXPECT_EQ(written[2].startDate, day.startDate + 1800);
}

TEST_F(CreateTasksFixture, TheSheetListsTheEntriesAndWritesThemOnlyWhenConfirmed)
{
    create(false, &host);
    time->run();
    QPointer<BatchCreateTasksSheetController> shown = sheet();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->sheetDialog());
    EXPECT_TRUE(shown->sheetDialog()->isVisible());
    ASSERT_EQ(shown->proposals().size(), 2u);
    EXPECT_EQ(entries().size(), 1u);

    shown->setProjectID(1, std::nullopt);
    shown->setProjectID(9, std::nullopt); // out of range: nothing
    ASSERT_TRUE(shown->confirm());
    EXPECT_FALSE(sheet());
    const auto written = entries();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].projectID, project.id);
    EXPECT_EQ(written[2].projectID, std::nullopt);
    // A closed sheet goes away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());

    create(false, &host);
    time->run();
    ASSERT_TRUE(sheet());
    sheet()->cancel();
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(CreateTasksFixture, AHostGoneMeanwhileShowsNoSheet)
{
    auto* gone = new platform::ui::ViewController;
    create(false, gone);
    delete gone;
    time->run();
    EXPECT_EQ(entries().size(), 1u);
}

TEST(BatchCreateTaskPreviewFactory, TheSingleSelectedProjectIsSuggestedElseEachEntryGuesses)
{
    auto time = std::make_shared<platform::rx::VirtualTimeScheduler>();
    platform::rx::ScopedMainScheduler main(time);
    ZelmorUI::GroupingListElementCache cache;
    cache.beginRebuild();
    const auto element = [&](int64_t id) {
        ZelmorDatabase::Project stored;
        stored.id = id;
        stored.title = QStringLiteral("P%1").arg(id);
        auto wrapper = std::make_shared<ZelmorDatabase::ProjectWrapper>(stored);
        return std::shared_ptr<const GroupingListElement>(cache.projectElement(*wrapper, wrapper));
    };
    const auto first = element(1);
    const auto second = element(2);
    cache.endRebuild();

    platform::rx::BehaviorRelay<BatchCreateTaskPreviewFactory::SelectedElements> selected{{first}};
    platform::rx::BehaviorRelay<std::vector<AppActivityWithStrings>> activities{
        {activity(3600, 4200, 5), activity(0, 600, 5)}};
    platform::rx::BehaviorRelay<std::vector<TaskActivity>> entries{{}};
    platform::rx::BehaviorRelay<DateRangeHolder> range{day};
    std::vector<std::vector<TaskActivityProposal>> seen;
    platform::rx::DisposeBag bag;
    bag.insert(BatchCreateTaskPreviewFactory::previewObservable(
                   selected.asObservable(), activities.asObservable(), entries.asObservable(),
                   range.asObservable(), WorkQueue(time))
                   .subscribe([&](const std::vector<TaskActivityProposal>& p) { seen.push_back(p); }));
    time->run();
    ASSERT_EQ(seen.size(), 1u);
    // Sorted before proposing: two entries, both in the selected project.
    ASSERT_EQ(seen.back().size(), 2u);
    EXPECT_EQ(seen.back()[0].range.startDate, day.startDate);
    EXPECT_EQ(seen.back()[0].projectID, 1);
    EXPECT_EQ(seen.back()[1].projectID, 1);

    // Two selected projects suggest none: the activities' own project wins.
    selected.accept({first, second});
    time->run();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back()[0].projectID, 5);

    // Of inputs that arrive before the queue works, only the newest is worked out.
    entries.accept({entry(0, 600)});
    range.accept({day.startDate, day.startDate + 1800});
    time->run();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen.back().empty());

    std::vector<std::vector<DateRangeHolder>> spans;
    activities.accept({activity(0, 600)});
    bag.insert(BatchCreateTaskPreviewFactory::spans(BatchCreateTaskPreviewFactory::previewObservable(
                                                        selected.asObservable(), activities.asObservable(),
                                                        entries.asObservable(), range.asObservable(),
                                                        WorkQueue(time)))
                   .subscribe([&](const std::vector<DateRangeHolder>& s) { spans.push_back(s); }));
    entries.accept({});
    time->run();
    ASSERT_FALSE(spans.empty());
    ASSERT_EQ(spans.back().size(), 1u);
    EXPECT_EQ(spans.back()[0], (DateRangeHolder{day.startDate, day.startDate + 600}));
}
