#include "ActivityFixture.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/FlatActivityHolder.h"
#include "components/ui/HierarchicalActivityHolder.h"
#include "components/ui/OverviewActivityGroupingByProject.h"
#include "components/ui/UnifiedGrouping.h"
#include "components/ui/UnifiedGroupingSettingsController.h"

#include "platform/foundation/OperationQueue.h"
#include "platform/ui/Pasteboard.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QTimeZone>

using namespace ZelmorUI;
using zelmor::test::ActivityFixture;
using zelmor::test::dumpTree;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;
template <typename T> using Relay = platform::rx::BehaviorRelay<T>;

namespace {

// The inputs of a hierarchical holder as relays, on a queue of one worker.
struct HierarchyInputs {
    ActivityFixture fixture;
    Relay<DateRangeHolder> range{ActivityFixture::kDay};
    Relay<std::vector<AppActivityWithStrings>> apps{fixture.apps};
    Relay<std::vector<TaskActivity>> entries{fixture.entries};
    Relay<std::vector<int64_t>> selected{{}};
    Relay<std::shared_ptr<const HierarchicalGroupingMode>> mode{
        OverviewActivityGroupingByProject::sharedInstance()};
    Relay<double> threshold{0};
    Relay<HierarchySortDescriptor> sort{HierarchySortDescriptor{}};
    Relay<bool> active{false};
    platform::OperationQueue queue;
    HierarchicalActivityHolder holder;
    int deliveries = 0;
    platform::rx::DisposeBag bag;

    explicit HierarchyInputs(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db = nullptr)
    {
        queue.setMaxConcurrentOperationCount(1);
        holder.prepare(std::move(db), range.asObservable(), apps.asObservable(), entries.asObservable(),
                       entries.asObservable(), selected.asObservable(), mode.asObservable(),
                       threshold.asObservable(), sort.asObservable(), active.asObservable(), &queue);
        bag.insert(holder.dataDidChange().subscribe([this](const platform::rx::Unit&) { ++deliveries; }));
    }
    // Lets queued work finish and its results reach the main thread.
    void settle()
    {
        queue.waitUntilAllOperationsAreFinished();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// Keeps a queue of one worker busy until released.
struct Gate {
    QSemaphore entered, released;
    explicit Gate(platform::OperationQueue& queue)
    {
        queue.addOperation([this]() {
            entered.release();
            released.acquire();
        });
        entered.acquire();
    }
    void open() { released.release(); }
};

} // namespace

TEST(HierarchicalActivityHolder, ComputesNothingWhileInactiveAndOnceOnActivation)
{
    HierarchyInputs in;
    in.range.accept({ActivityFixture::at(0), ActivityFixture::at(60)});
    in.apps.accept(in.fixture.apps);
    in.threshold.accept(60);
    in.settle();
    EXPECT_EQ(in.queue.operationCount(), 0);
    EXPECT_EQ(in.deliveries, 0);
    EXPECT_EQ(in.holder.root(), nullptr);

    in.active.accept(true);
    in.settle();
    EXPECT_EQ(in.deliveries, 1);
    ASSERT_TRUE(in.holder.output().value());
    EXPECT_EQ(in.holder.output().value()->dateRange,
              (DateRangeHolder{ActivityFixture::at(0), ActivityFixture::at(60)}));

    // Hidden and shown again without a change: the tree is still current.
    in.active.accept(false);
    in.active.accept(true);
    in.settle();
    EXPECT_EQ(in.deliveries, 1);

    // A change while hidden is computed once, on the next activation.
    in.active.accept(false);
    in.threshold.accept(0);
    in.selected.accept({3});
    in.settle();
    EXPECT_EQ(in.deliveries, 1);
    in.active.accept(true);
    in.settle();
    EXPECT_EQ(in.deliveries, 2);
    // Without a store the rows know their projects by id only.
    EXPECT_EQ(dumpTree(*in.holder.root()), QStringList{"project 3 10"});
}

TEST(HierarchicalActivityHolder, TheNewestInputWins)
{
    HierarchyInputs in;
    in.active.accept(true);
    in.settle();
    ASSERT_EQ(in.deliveries, 1);

    Gate gate(in.queue);
    for (int hour = 1; hour <= 3; ++hour)
        in.range.accept({ActivityFixture::at(0), ActivityFixture::at(hour * 60)});
    EXPECT_EQ(in.queue.operationCount(), 2) << "the gate and only the newest build stay queued";
    gate.open();
    in.settle();
    EXPECT_EQ(in.deliveries, 2);
    EXPECT_EQ(in.holder.output().value()->dateRange.endDate, ActivityFixture::at(180));
}

TEST(HierarchicalActivityHolder, ResultsOvertakenByNewerInputAreDropped)
{
    HierarchyInputs in;
    in.active.accept(true);
    in.queue.waitUntilAllOperationsAreFinished(); // built, not yet delivered
    in.range.accept({ActivityFixture::at(0), ActivityFixture::at(30)});
    in.settle();
    EXPECT_EQ(in.deliveries, 1);
    EXPECT_EQ(in.holder.output().value()->dateRange.endDate, ActivityFixture::at(30));
}

TEST(HierarchicalActivityHolder, ServesTheTreeFromStoredChildrenAndWritesEscapedText)
{
    auto db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() + "/holder.zelmor");
    ASSERT_TRUE(db);
    // The store's projects name the rows; its ids are the store's own.
    int64_t clientWork = 0, website = 0;
    db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        clientWork =
            m.insertProject(std::nullopt, "Client\twork", std::nullopt, "#336699", 0, false, std::nullopt, {})
                .id;
        website =
            m.insertProject(std::nullopt, "Website", clientWork, "#336699", 0, false, std::nullopt, {}).id;
    });
    HierarchyInputs in(db);
    std::vector<AppActivityWithStrings> apps = in.fixture.apps;
    for (auto& app : apps)
        app.activity.projectID = app.activity.projectID ? std::optional(website) : std::nullopt;
    in.apps.accept(apps);
    in.entries.accept({});
    in.active.accept(true);
    in.settle();
    ASSERT_NE(in.holder.root(), nullptr);

    const auto& top = in.holder.children(nullptr);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(&in.holder.children(nullptr), &top) << "children come from the stored vectors";
    EXPECT_EQ(top[0]->titleText(), "Client\twork");
    EXPECT_TRUE(in.holder.isItemExpandable(top[0]));
    ASSERT_EQ(in.holder.numberOfChildren(top[0]), 1);
    EXPECT_FALSE(in.holder.isItemExpandable(in.holder.children(top[0])[0]));

    platform::ui::Pasteboard pasteboard;
    EXPECT_TRUE(in.holder.writeItems({top[0]}, pasteboard));
    const QString text = pasteboard.string().value_or(QString());
    EXPECT_TRUE(text.startsWith("Client\\twork\t1h 20m\t")) << text.toStdString();
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_FALSE(in.holder.writeItems({}, pasteboard));
}

TEST(PlainTextForItems, EscapesWhatWouldBreakALineOrAField)
{
    struct Case {
        QString text, escaped;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a\tb", "a\\tb"},
        {"two\nlines", "two\\nlines"},
        {"cr\r\nlf", "cr\\r\\nlf"},
        {"back\\slash", "back\\\\slash"},
        {QString::fromUtf8("line\u2028separator"), "line\\nseparator"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapedForTabSeparatedLine(c.text), c.escaped) << c.text.toStdString();
}

TEST(HierarchicalActivityHolder, RebuildsWhenTheUnifiedOptionsChange)
{
    HierarchyInputs in;
    const auto unified = std::make_shared<UnifiedGrouping>();
    in.mode.accept(unified);
    in.active.accept(true);
    in.settle();
    ASSERT_EQ(in.deliveries, 1);
    EXPECT_EQ(totalDurationOfChildren(in.holder.output().value()), 135 * 60.0);

    unified->setOptions({false, true, true});
    in.settle();
    EXPECT_EQ(in.deliveries, 2);
    // Without the time entries only what was recorded counts.
    EXPECT_EQ(totalDurationOfChildren(in.holder.output().value()), 105 * 60.0);
    EXPECT_EQ(totalDurationOfChildren(std::nullopt), std::nullopt);
}

TEST(UnifiedGrouping, OptionsLiveInThePreferencesAndTheSettingsControllerAppliesThem)
{
    auto preferences = std::make_shared<ZelmorLegacy::PreferencesHolder>(
        ZelmorLegacy::MainAppPreferences::sharedInstance().userDefaults());
    preferences->setBool(false, UnifiedGrouping::groupByApplicationKey());
    const auto bound = std::make_shared<UnifiedGrouping>(preferences);
    EXPECT_EQ(bound->options(), (UnifiedGrouping::Options{true, false, true}));

    int updates = 0;
    platform::rx::DisposeBag bag;
    bag.insert(
        bound->updateSubject().asObservable().subscribe([&](const platform::rx::Unit&) { ++updates; }));
    UnifiedGroupingSettingsController basic(bound, false);
    basic.view();
    EXPECT_EQ(basic.nestSubprojectsCheckBox(), nullptr);
    EXPECT_FALSE(basic.groupByApplicationCheckBox()->isChecked());
    basic.wrapInTaskActivityGroupCheckBox()->setChecked(false);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(preferences->getBool(UnifiedGrouping::wrapInTaskActivityGroupKey()), false);

    // A second instance over the same suite reads what the first wrote.
    const auto other = std::make_shared<UnifiedGrouping>(preferences);
    EXPECT_FALSE(other->wrapInTaskActivityGroup());
    UnifiedGroupingSettingsController full(other, true);
    full.view();
    ASSERT_NE(full.nestSubprojectsCheckBox(), nullptr);
    full.nestSubprojectsCheckBox()->setChecked(false);
    EXPECT_FALSE(other->options().nestSubprojects);
}

namespace {

QStringList rowsOf(const FlatActivityHolder::ActivityList& list)
{
    QStringList rows;
    for (const auto& item : list.items)
        rows << item->titleText() + ' ' + QString::number(std::lround(item->duration() / 60));
    return rows;
}

FlatActivityHolder::ActivityList flat(FlatAppActivityGroupingMode mode,
                                      std::vector<AppActivityWithStrings> apps, double threshold = 0,
                                      QStringList ignored = {}, FlatActivityHolder::SortingBlock block = {})
{
    return FlatActivityHolder::build(
        {mode, std::make_shared<const std::vector<AppActivityWithStrings>>(std::move(apps)), threshold,
         std::move(ignored), std::move(block)});
}

} // namespace

TEST(FlatActivityHolder, GroupsByEachMode)
{
    ActivityFixture f;
    auto apps = f.apps;
    apps.push_back(ActivityFixture::app(6, "org.mozilla.firefox", "Firefox", 200, 205, "Secret",
                                        "https://bank.example", std::nullopt));
    apps.back().activity.isPrivate = true;
    using M = FlatAppActivityGroupingMode;
    EXPECT_EQ(rowsOf(flat(M::application, apps)), (QStringList{"Firefox 65", "Terminal 30", "Files 15"}));
    EXPECT_EQ(rowsOf(flat(M::title, apps)), (QStringList{"Docs – Example 30", "make 30", "Login – Example 20",
                                                         "Downloads 15", "News 10", "Private 5"}));
    EXPECT_EQ(rowsOf(flat(M::keyword, apps, 0, {"EXAMPLE"})),
              (QStringList{"docs 30", "make 30", "login 20", "downloads 15", "news 10"}));
    EXPECT_EQ(rowsOf(flat(M::location, apps)), (QStringList{"example.org 50", "/home/u/src/zelmor 30",
                                                            "/home/u/Downloads 15", "news.example 10"}));
    // The threshold leaves out shorter activities.
    EXPECT_EQ(rowsOf(flat(M::application, apps, 16 * 60)), (QStringList{"Firefox 50", "Terminal 30"}));
}

TEST(FlatActivityHolder, KeywordRowsCarryTheirKeyword)
{
    const auto list = flat(FlatAppActivityGroupingMode::keyword, ActivityFixture{}.apps);
    const auto* first = dynamic_cast<const FlatAppActivityGroup*>(list.items.front().get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->keyword(), "example");
    const auto byApp = flat(FlatAppActivityGroupingMode::application, ActivityFixture{}.apps);
    EXPECT_EQ(dynamic_cast<const FlatAppActivityGroup&>(*byApp.items.front()).keyword(), std::nullopt);
}

TEST(FlatActivityHolder, ASortingBlockOrdersTheRows)
{
    // The third review card: longer first, then the shorter name; the block answers
    // false both ways for rows it cannot tell apart.
    const FlatActivityHolder::SortingBlock byDurationThenNameLength = [](const FlatAppActivityGroup& a,
                                                                         const FlatAppActivityGroup& b) {
        if (a.duration() != b.duration()) return a.duration() > b.duration();
        return a.nodeType().plainString().size() < b.nodeType().plainString().size();
    };
    auto apps = ActivityFixture{}.apps;
    apps[1].activity.endDate = apps[1].activity.startDate + 30 * 60; // Login also 30 minutes
    EXPECT_EQ(rowsOf(flat(FlatAppActivityGroupingMode::title, apps, 0, {}, byDurationThenNameLength)),
              (QStringList{"make 30", "Docs – Example 30", "Login – Example 30", "Downloads 15", "News 10"}));
}

TEST(FlatActivityHolder, DeliversOnlyWhileActiveAndServesRows)
{
    Relay<std::vector<AppActivityWithStrings>> apps{ActivityFixture{}.apps};
    Relay<double> threshold{0};
    Relay<bool> active{false};
    platform::OperationQueue queue;
    FlatActivityHolder holder;
    holder.prepare(nullptr, FlatAppActivityGroupingMode::application, apps.asObservable(),
                   threshold.asObservable(), active.asObservable(), {}, &queue);
    const auto settle = [&]() {
        queue.waitUntilAllOperationsAreFinished();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    int lists = 0;
    platform::rx::DisposeBag bag;
    bag.insert(holder.data().asObservable().subscribe([&](const auto& list) { lists += list ? 1 : 0; }));
    apps.accept({});
    apps.accept(ActivityFixture{}.apps);
    settle();
    EXPECT_EQ(lists, 0);
    active.accept(true);
    settle();
    EXPECT_EQ(lists, 1);
    ASSERT_EQ(holder.numberOfChildren(nullptr), 3);
    const auto* firefox = holder.children(nullptr)[0];
    EXPECT_EQ(firefox->titleText(), "Firefox");
    EXPECT_EQ(holder.numberOfChildren(firefox), 0);
    EXPECT_FALSE(holder.isItemExpandable(firefox));
    EXPECT_EQ(holder.visibleColumns(), std::nullopt);

    // A list made elsewhere (a report) is served as it comes, none included.
    Relay<std::optional<FlatActivityHolder::ActivityList>> reports{std::nullopt};
    FlatActivityHolder reportHolder;
    reportHolder.prepare(nullptr, reports.asObservable());
    EXPECT_EQ(reportHolder.numberOfChildren(nullptr), 0);
    FlatActivityHolder::ActivityList list = flat(FlatAppActivityGroupingMode::title, ActivityFixture{}.apps);
    list.visibleColumns = QStringList{"report_duration"};
    reports.accept(list);
    EXPECT_EQ(reportHolder.numberOfChildren(nullptr), 5);
    EXPECT_EQ(reportHolder.visibleColumns(), QStringList{"report_duration"});
}

TEST(FlatActivityHolder, EachRowsRuleMatchesItsActivitiesAndNoOthers)
{
    const auto apps = ActivityFixture{}.apps;
    for (const auto mode : {FlatAppActivityGroupingMode::application, FlatAppActivityGroupingMode::title,
                            FlatAppActivityGroupingMode::keyword, FlatAppActivityGroupingMode::location}) {
        for (const auto& row : flat(mode, apps).items) {
            std::optional<ZelmorDatabase::Predicate> rule;
            for (const auto& object : row->pasteboardObjects())
                if (const auto* predicate = std::get_if<ZelmorDatabase::Predicate>(&object))
                    rule = *predicate;
            ASSERT_TRUE(rule) << row->titleText().toStdString();
            QSet<int64_t> members;
            for (const auto& activity : row->activities())
                members.insert(activity.id());
            for (const auto& app : apps)
                EXPECT_EQ(ZelmorDatabase::CompiledPredicate(*rule).evaluate(app.activity),
                          members.contains(app.id()))
                    << textualForm(mode).toStdString() << " row " << row->titleText().toStdString()
                    << ", activity " << app.id();
        }
    }
}
