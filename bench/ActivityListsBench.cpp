// The activity lists over big trees, each against its floor in the same run
// (counter "ratio"):
// - reloading the year's unified tree (rebuilt, same groups) with two levels open
//   and 500 rows selected, against a bare reset of the same model (goal 3);
// - visiting every index of a 100,000-node tree through the model, against
//   walking the holder's vectors (goal 5);
// - fitting a column over 100,000 rows, against 200 rows (goal 1.5).

#include "app/lists/ActivityListController.h"
#include "app/lists/MultiColumnActivityListController.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/FlatActivityHolder.h"
#include "components/ui/HierarchicalActivityHolder.h"
#include "components/ui/HierarchyBuilder.h"
#include "components/ui/ReportColumnGrouping.h"
#include "components/ui/ReportColumnGroupingWithContext.h"
#include "components/ui/ReportContext.h"
#include "components/ui/ReportRow.h"
#include "components/ui/UnifiedGrouping.h"

#include "tests/support/StoreFixture.h"

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

using namespace ZelmorDatabase;
using namespace ZelmorUI;

namespace {

double secondsOf(const std::function<void()>& block)
{
    const auto start = std::chrono::steady_clock::now();
    block();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `measured` and `floor` alternately, reporting the first's time and the ratio.
void againstFloor(benchmark::State& state, const std::function<void()>& measured,
                  const std::function<void()>& floor)
{
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        const double time = secondsOf(measured);
        ours += time;
        base += secondsOf(floor);
        state.SetIterationTime(time);
    }
    state.counters["ratio"] = base > 0 ? ours / base : 0;
}

// A holder serving the trees the benchmark hands over.
class TreeHolder : public HierarchicalActivityHolder {
public:
    void setTree(std::shared_ptr<const ActivityListHierarchyNode> root)
    {
        output().accept(Output{{0, 1e12}, nullptr, std::move(root)});
    }
    int numberOfChildren(Item item) const override { return int(children(item).size()); }
    const std::vector<Item>& children(Item item) const override
    {
        if (!item) return root() ? root()->childItems() : noItems();
        return static_cast<const ActivityListHierarchyNode*>(item)->childItems();
    }
    bool isItemExpandable(Item item) const override { return numberOfChildren(item) > 0; }
};

std::shared_ptr<ActivityListHierarchyNode> yearTree()
{
    static QTemporaryDir dir;
    static const auto db = PotentiallyMutableDatabase::open(dir.path() + QStringLiteral("/Zelmor.sqlite"));
    static const zelmor::test::StoreFixture fixture = [] {
        zelmor::test::StoreFixtureOptions options;
        options.span = zelmor::test::StoreFixtureOptions::Span::year;
        options.seed = 7;
        return zelmor::test::generateStoreFixture(*db, options);
    }();
    static const auto apps = [] {
        std::vector<AppActivityWithStrings> rows;
        for (AppActivity& activity : db->appActivities(fixture.range))
            rows.push_back({std::move(activity), std::nullopt});
        return std::make_shared<const std::vector<AppActivityWithStrings>>(std::move(rows));
    }();
    static const auto entries =
        std::make_shared<const std::vector<TaskActivity>>(db->taskActivities(fixture.range));
    HierarchicalActivityHolder::Snapshot snapshot;
    snapshot.dateRange = fixture.range;
    snapshot.appActivities = apps;
    snapshot.taskActivities = entries;
    snapshot.unfilteredTaskActivities = entries;
    snapshot.projects = CombinedProjectsHolder::fetchLatest(*db);
    snapshot.groupingMode = std::make_shared<const UnifiedGrouping>();
    snapshot.now = fixture.range.endDate;
    return HierarchicalActivityHolder::build(snapshot);
}

// Two levels open and 500 rows selected, as the user left them.
void openTwoLevelsAndSelect(NoGridInEmptyRowsOutlineView& outline)
{
    outline.expandItemsSilently(
        [&](platform::ui::OutlineItem item) { return outline.levelForItem(item) < 2; });
    QList<int> selected;
    for (int row = 0; row < outline.numberOfRows() && selected.size() < 500; row += 2)
        selected.append(row);
    outline.selectRowIndexes(selected, false);
}

void reloadYearTree(benchmark::State& state)
{
    // Two builds of the same groups: each reload matches the open and selected rows anew.
    const std::shared_ptr<const ActivityListHierarchyNode> trees[] = {yearTree(), yearTree()};
    ActivityListController list;
    list.view()->resize(800, 600);
    auto holder = std::make_shared<TreeHolder>();
    list.setActivityHolder(holder);
    holder->setTree(trees[0]);
    list.reloadData();
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    openTwoLevelsAndSelect(outline);
    const int rows = outline.numberOfRows();
    const qsizetype selected = outline.selectedRowIndexes().size();
    state.counters["rows"] = rows;
    state.counters["selected"] = double(selected);
    size_t next = 1;
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        const double time = secondsOf([&] {
            holder->setTree(trees[next++ % 2]);
            list.reloadData();
        });
        if (outline.numberOfRows() != rows || outline.selectedRowIndexes().size() != selected)
            state.SkipWithError("the reload lost open or selected rows");
        // The floor resets the model in the same state: open rows and selection, which it drops.
        base += secondsOf([&] {
            outline.outlineModel()->reload();
            benchmark::DoNotOptimize(outline.numberOfRows());
        });
        state.PauseTiming();
        list.reloadData();
        openTwoLevelsAndSelect(outline);
        state.ResumeTiming();
        ours += time;
        state.SetIterationTime(time);
    }
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["bare_ms"] = base * 1000 / double(state.iterations());
}
BENCHMARK(reloadYearTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// 100 projects × 100 applications × 9 titles: 100 + 10,000 + 90,000 nodes.
std::shared_ptr<ActivityListHierarchyNode> wideTree()
{
    HierarchyInput input;
    input.dateRange = {0, 1e12};
    HierarchyBuilder builder(input);
    std::vector<DetailedGroupSpecifierWithHash> projects, applications, titles;
    for (int i = 0; i < 100; ++i) {
        projects.push_back(DetailedGroupSpecifierWithHash::project(i + 1, nullptr));
        applications.push_back(DetailedGroupSpecifierWithHash::application(QStringLiteral("app%1").arg(i),
                                                                           QStringLiteral("App %1").arg(i)));
    }
    for (int i = 0; i < 9; ++i)
        titles.push_back(DetailedGroupSpecifierWithHash::title(QStringLiteral("Title %1").arg(i)));
    int64_t id = 1;
    for (const auto& project : projects)
        for (const auto& application : applications)
            for (const auto& title : titles) {
                AppActivityWithStrings activity;
                activity.activity.id = id;
                activity.activity.startDate = double(id) * 10;
                activity.activity.endDate = double(id) * 10 + 5;
                builder.add({&project, &application, &title}, ActivityWrapper(activity),
                            activity.activity.startDate, activity.activity.endDate);
                ++id;
            }
    return builder.finish(durationPrototype(), false);
}

size_t visitModel(QAbstractItemModel& model, const QModelIndex& parent)
{
    size_t count = 0;
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        benchmark::DoNotOptimize(model.parent(index));
        count += 1 + visitModel(model, index);
    }
    return count;
}

size_t walkHolder(const ActivityHolder& holder, ActivityHolder::Item item)
{
    size_t count = 0;
    const std::vector<ActivityHolder::Item>& children = holder.children(item);
    for (size_t i = 0; i < children.size(); ++i)
        count += 1 + walkHolder(holder, children[i]);
    return count;
}

void visitEveryIndex(benchmark::State& state)
{
    auto holder = std::make_shared<TreeHolder>();
    holder->setTree(wideTree());
    ActivityListController list;
    list.view()->resize(800, 600);
    list.setActivityHolder(holder);
    NoGridInEmptyRowsOutlineView& outline = *list.outlineView();
    size_t visited = 0;
    againstFloor(
        state,
        [&] {
            // A fresh model each time: its levels load as the visit asks.
            outline.outlineModel()->reload();
            visited = visitModel(*outline.outlineModel(), {});
        },
        [&] { benchmark::DoNotOptimize(walkHolder(*holder, nullptr)); });
    state.counters["nodes"] = double(visited);
}
BENCHMARK(visitEveryIndex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

class RowsHolder : public FlatActivityHolder {
public:
    explicit RowsHolder(int count)
    {
        ActivityList list;
        list.context = std::make_shared<const ReportColumnGroupingWithContext>(
            std::make_shared<const ReportColumnGrouping>(), std::make_shared<const ReportContext>());
        const auto source =
            std::make_shared<const ReportRow::Source>(ReportRow::Source{list.context, nullptr, nullptr});
        for (int i = 0; i < count; ++i) {
            const ReportRowDescriptorWithHash descriptor(
                ReportRowDescriptorWithHash::bit(ReportColumnType::title), std::nullopt,
                QStringLiteral("Row %1 of the report").arg(i), {}, {0, 60});
            list.items.push_back(std::make_shared<ReportRow>(descriptor, source, std::vector<int64_t>{},
                                                             std::vector<DateRangeHolder>{{0, 60}}, 60.0));
            m_items.push_back(list.items.back().get());
        }
        data().accept(std::move(list));
    }
    int numberOfChildren(Item item) const override { return item ? 0 : int(m_items.size()); }
    const std::vector<Item>& children(Item item) const override { return item ? noItems() : m_items; }

private:
    std::vector<Item> m_items;
};

void fitColumn(benchmark::State& state)
{
    const auto make = [](int rows) {
        auto list = std::make_unique<MultiColumnActivityListController>();
        list->view()->resize(900, 600);
        list->prepare(nullptr, QStringLiteral("Reports"), std::make_shared<RowsHolder>(rows), nullptr);
        return list;
    };
    const auto big = make(100000);
    const auto small = make(200);
    const int column =
        big->outlineView()->columnWithIdentifier(ZelmorUI::columnIdentifier(ReportColumnType::title));
    againstFloor(
        state, [&] { benchmark::DoNotOptimize(big->fittingWidthOfColumn(column)); },
        [&] { benchmark::DoNotOptimize(small->fittingWidthOfColumn(column)); });
}
BENCHMARK(fitColumn)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkHome home;
    useOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
