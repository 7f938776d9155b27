// The trees and lists the activity lists show, built from a month and a year of
// the seeded store: the unified hierarchy and the by-application flat list, each
// against the store's read of the same rows in the same run (counter
// "vs_store_read"; goals 50 ms for a month and 500 ms for a year).

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/FlatActivityHolder.h"
#include "components/ui/HierarchicalActivityHolder.h"
#include "components/ui/UnifiedGrouping.h"

#include "SeededYearStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>

using namespace ZelmorDatabase;
using namespace ZelmorUI;

namespace {

DateRangeHolder rangeOf(int days)
{
    const double start = yearStore().fixture.range.startDate;
    return {start, start + days * 86400.0};
}

struct Rows {
    std::shared_ptr<const std::vector<AppActivityWithStrings>> apps;
    std::shared_ptr<const std::vector<TaskActivity>> entries;
};

// The store's read of the range, as the view models hand it on.
Rows read(const DateRangeHolder& range)
{
    const auto& db = *yearStore().db;
    std::vector<AppActivityWithStrings> apps;
    for (AppActivity& activity : db.appActivities(range))
        apps.push_back({std::move(activity), std::nullopt});
    return {std::make_shared<const std::vector<AppActivityWithStrings>>(std::move(apps)),
            std::make_shared<const std::vector<TaskActivity>>(db.taskActivities(range))};
}

double secondsOf(const auto& block)
{
    const auto start = std::chrono::steady_clock::now();
    block();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `build` over the rows, then the store's read as many times.
template <typename Build> void againstStoreRead(benchmark::State& state, Build build)
{
    const DateRangeHolder range = rangeOf(int(state.range(0)));
    const Rows rows = read(range);
    double buildSeconds = 0;
    for (auto _ : state)
        buildSeconds += secondsOf([&] { build(range, rows); });
    double readSeconds = 0;
    for (int64_t i = 0; i < state.iterations(); ++i)
        readSeconds += secondsOf([&] { benchmark::DoNotOptimize(read(range).apps->size()); });
    state.counters["activities"] = double(rows.apps->size());
    state.counters["vs_store_read"] = readSeconds > 0 ? buildSeconds / readSeconds : 0;
}

void unifiedHierarchy(benchmark::State& state)
{
    const auto projects = CombinedProjectsHolder::fetchLatest(*yearStore().db);
    const auto mode = std::make_shared<const UnifiedGrouping>();
    againstStoreRead(state, [&](const DateRangeHolder& range, const Rows& rows) {
        HierarchicalActivityHolder::Snapshot snapshot;
        snapshot.dateRange = range;
        snapshot.appActivities = rows.apps;
        snapshot.taskActivities = rows.entries;
        snapshot.unfilteredTaskActivities = rows.entries;
        snapshot.projects = projects;
        snapshot.groupingMode = mode;
        snapshot.now = range.endDate;
        const auto root = HierarchicalActivityHolder::build(snapshot);
        benchmark::DoNotOptimize(root->duration());
    });
}
BENCHMARK(unifiedHierarchy)->Arg(30)->Arg(365)->ArgName("days")->Unit(benchmark::kMillisecond);

void flatByApplication(benchmark::State& state)
{
    againstStoreRead(state, [](const DateRangeHolder&, const Rows& rows) {
        const auto list =
            FlatActivityHolder::build({FlatAppActivityGroupingMode::application, rows.apps, 0, {}, {}});
        benchmark::DoNotOptimize(list.items.size());
    });
}
BENCHMARK(flatByApplication)->Arg(30)->Arg(365)->ArgName("days")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
