// The column report of the seeded store's month (~35,000 activities) and year
// (~400,000): grouped by project and title, and by project, title and time span
// (a row per run), each against the bare store read of the same rows in the same
// run. Goals: 50 ms for the month and 500 ms for the year.

#include "RatioReporter.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/ColumnReport.h"


#include "SeededYearStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <iostream>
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
    std::vector<AppActivityWithStrings> apps;
    std::vector<TaskActivity> tasks;
};

Rows read(const DateRangeHolder& range)
{
    Rows rows;
    for (AppActivity& activity : yearStore().db->appActivities(range))
        rows.apps.push_back({std::move(activity), std::nullopt});
    rows.tasks = yearStore().db->taskActivities(range);
    return rows;
}

void storeRead(benchmark::State& state)
{
    const DateRangeHolder range = rangeOf(int(state.range(0)));
    size_t count = 0;
    for (auto _ : state) {
        const Rows rows = read(range);
        count = rows.apps.size() + rows.tasks.size();
        benchmark::DoNotOptimize(rows.apps.data());
    }
    state.counters["rows"] = double(count);
}

void report(benchmark::State& state, QSet<ReportColumnType> columns)
{
    const DateRangeHolder range = rangeOf(int(state.range(0)));
    const Rows rows = read(range);
    const auto apps = std::make_shared<const std::vector<AppActivityWithStrings>>(rows.apps);
    const auto tasks = std::make_shared<const std::vector<TaskActivity>>(rows.tasks);
    const auto withContext = std::make_shared<const ReportColumnGroupingWithContext>(
        std::make_shared<const ReportColumnGrouping>(ReportColumnGrouping::Settings{columns, {}}),
        std::make_shared<const ReportContext>(CombinedProjectsHolder::fetchLatest(*yearStore().db)),
        ReportColumnSortDescriptor::instantiate({{ReportColumnType::duration, true},
                                                 {ReportColumnType::project, false},
                                                 {ReportColumnType::title, false}},
                                                ReportColumnGrouping::allColumnsByType()));
    size_t count = 0;
    for (auto _ : state) {
        const auto result = ColumnReport::rows(withContext, apps, tasks, range.endDate, range);
        count = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["report_rows"] = double(count);
}

void byProjectAndTitle(benchmark::State& state)
{
    report(state, {ReportColumnType::duration, ReportColumnType::project, ReportColumnType::title});
}

void byProjectTitleAndTimespan(benchmark::State& state)
{
    report(state, {ReportColumnType::duration, ReportColumnType::project, ReportColumnType::title,
                   ReportColumnType::timespan});
}

BENCHMARK(storeRead)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(byProjectAndTitle)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(byProjectTitleAndTimespan)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* report : {"byProjectAndTitle", "byProjectTitleAndTimespan"})
        for (const char* days : {"31", "365"})
            if (const auto ratio =
                    reporter.ratio(std::string(report) + "/" + days, std::string("storeRead/") + days))
                std::cout << report << " over " << days << " days: " << *ratio
                          << " x the bare store read of its rows\n";
    benchmark::Shutdown();
    return 0;
}
