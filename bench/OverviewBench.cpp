// Both grouped lists of the Stats page for every time unit over a month (~35,000
// activities) and a year (~400,000) of the seeded store, each against the store's
// read of the same rows in the same run (goals: 50 ms a month, 500 ms a year).

#include "RatioReporter.h"
#include "SeededYearStore.h"

#include "components/database/ApplicationsHolder.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/TimeGroupedActivityList.h"
#include "components/ui/TimeGrouper.h"
#include "components/ui/TimeUnitGroupedActivityList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <memory>

using namespace ZelmorDatabase;
using ZelmorUI::TimeGroupedActivityList;
using ZelmorUI::TimeGroupingMode;
using ZelmorUI::TimeUnitGroupedActivityList;

namespace {

DateRangeHolder rangeOf(int days)
{
    const DateRangeHolder& year = yearStore().fixture.range;
    if (days >= 365) return year;
    const double start = year.startDate + 100 * 86400.0;
    return {start, start + days * 86400.0};
}

// What the lists get from the store: the range's rows and the projects.
TimeGroupedActivityList::Input readInput(int days)
{
    SeededStore& store = yearStore();
    TimeGroupedActivityList::Input input;
    input.dateRange = rangeOf(days);
    input.projects = CombinedProjectsHolder::fetchLatest(*store.db);
    // With their applications' rows, as the activity list delivers them.
    const auto applications =
        store.db->read([](SQLite::Database& c) { return ApplicationsHolder::fetch(c); });
    std::vector<AppActivityWithStrings> activities;
    for (AppActivity& activity : store.db->appActivities(input.dateRange)) {
        std::optional<Application> application;
        if (activity.applicationID)
            if (const Application* row = applications->application(int32_t(*activity.applicationID)))
                application = *row;
        activities.push_back({std::move(activity), std::move(application)});
    }
    input.filteredAppActivities =
        std::make_shared<const std::vector<AppActivityWithStrings>>(std::move(activities));
    input.filteredTaskActivities =
        std::make_shared<const std::vector<TaskActivity>>(store.db->taskActivities(input.dateRange));
    input.hourShift = 4;
    return input;
}

const TimeGroupedActivityList::Input& cachedInput(int days)
{
    static std::map<int, TimeGroupedActivityList::Input> inputs;
    auto found = inputs.find(days);
    if (found == inputs.end()) found = inputs.emplace(days, readInput(days)).first;
    return found->second;
}

// The floor: the store's read of the same rows.
void storeRead(benchmark::State& state)
{
    const int days = int(state.range(0));
    SeededStore& store = yearStore();
    const DateRangeHolder range = rangeOf(days);
    size_t rows = 0;
    for (auto _ : state) {
        const auto apps = store.db->appActivities(range);
        const auto tasks = store.db->taskActivities(range);
        rows = apps.size() + tasks.size();
        benchmark::DoNotOptimize(apps.data());
        benchmark::DoNotOptimize(tasks.data());
    }
    state.counters["rows"] = double(rows);
}

// Both lists, as one change of the range computes them, for one time unit.
void bothLists(benchmark::State& state)
{
    const TimeGroupedActivityList::Input& input = cachedInput(int(state.range(0)));
    const TimeUnitGroupedActivityList::Input units{input, TimeGroupingMode(state.range(1)), {}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimeGroupedActivityList::compute(input));
        benchmark::DoNotOptimize(TimeUnitGroupedActivityList::compute(units));
    }
    state.counters["activities"] = double(input.filteredAppActivities->size());
}

void hourGroupsOfAYear(benchmark::State& state)
{
    const ZelmorUI::TimeGrouper grouper(TimeGroupingMode::hour, 4);
    const DateRangeHolder range = rangeOf(365);
    for (auto _ : state)
        benchmark::DoNotOptimize(grouper.groups(range));
}

BENCHMARK(storeRead)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(bothLists)->ArgsProduct({{30, 365}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(hourGroupsOfAYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* units[] = {"hour", "day", "week", "month", "year"};
    for (const char* days : {"30", "365"})
        for (int unit = 0; unit < 5; ++unit)
            if (const auto ratio =
                    reporter.ratio(std::string("bothLists/") + days + "/" + std::to_string(unit),
                                   std::string("storeRead/") + days))
                std::cout << "both grouped lists by " << units[unit] << " over " << days
                          << " days: " << *ratio << " x the store's read of the rows\n";
    benchmark::Shutdown();
    return 0;
}
