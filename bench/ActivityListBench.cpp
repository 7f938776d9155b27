// Durations per project (the sidebar's figures) of the seeded store's month
// (~35,000 activities) and year (~400,000), and the lists' narrowing by a search
// text, each against the bare store read of the same rows in the same run. Goals:
// 50 ms for the month and 500 ms for the year; the ratios say how much the work
// adds to reading.

#include "RatioReporter.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/ActivityListDerivedValues.h"
#include "components/ui/ActivityListViewModel.h"
#include "components/ui/UnfilteredActivityListViewModel.h"

#include "tests/support/StoreFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <iostream>
#include <memory>

using namespace ZelmorDatabase;
using namespace ZelmorUI;
using zelmor::test::StoreFixtureOptions;

namespace {

zelmor::test::SeededStore& yearStore()
{
    return zelmor::test::seededYearStore(11);
}

DateRangeHolder rangeOf(int days)
{
    const double start = yearStore().fixture.range.startDate;
    return {start, start + days * 86400.0};
}

const UnfilteredActivityListViewModel::RangeContents& contentsOf(int days)
{
    static std::map<int, UnfilteredActivityListViewModel::RangeContents> contents;
    auto it = contents.find(days);
    if (it == contents.end())
        it = contents.emplace(days, UnfilteredActivityListViewModel::read(*yearStore().db, rangeOf(days)))
                 .first;
    return it->second;
}

void bareRows(benchmark::State& state)
{
    const DateRangeHolder range = rangeOf(int(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) {
        const auto activities = yearStore().db->appActivities(range);
        const auto entries = yearStore().db->taskActivities(range);
        rows = activities.size() + entries.size();
        benchmark::DoNotOptimize(activities.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(bareRows)->Arg(30)->Arg(365)->ArgName("days")->Unit(benchmark::kMillisecond);

void durationsPerProject(benchmark::State& state)
{
    const auto& contents = contentsOf(int(state.range(0)));
    for (auto _ : state) {
        const ItemDurations durations = itemDurations(contents.appActivities, contents.taskActivities);
        benchmark::DoNotOptimize(durations.total());
    }
    state.counters["activities"] = double(contents.appActivities.size());
}
BENCHMARK(durationsPerProject)->Arg(30)->Arg(365)->ArgName("days")->Unit(benchmark::kMillisecond);

void searchNarrowing(benchmark::State& state)
{
    const auto& contents = contentsOf(int(state.range(0)));
    ActivityListViewModel::Criteria criteria;
    criteria.searchQuery = QStringLiteral("cafe"); // "Café" in the titles: accents folded
    size_t kept = 0;
    for (auto _ : state) {
        const auto apps = ActivityListViewModel::filter(contents.appActivities, criteria);
        const auto tasks = ActivityListViewModel::filter(contents.taskActivities, criteria);
        kept = apps.size() + tasks.size();
    }
    state.counters["kept"] = double(kept);
}
BENCHMARK(searchNarrowing)->Arg(30)->Arg(365)->ArgName("days")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* days : {"30", "365"}) {
        for (const char* work : {"durationsPerProject", "searchNarrowing"}) {
            if (const auto ratio =
                    reporter.ratio(std::string(work) + "/days:" + days, std::string("bareRows/days:") + days))
                std::cout << work << " over " << days << " days: " << *ratio << " x the bare read\n";
        }
    }
    benchmark::Shutdown();
    return 0;
}
