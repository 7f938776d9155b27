// Time per hour of day and weekday over a month (~35,000 activities) and a year
// (~400,000), against a bare pass over the same rows in the same run.

#include "RatioReporter.h"

#include "components/database/ReferenceDate.h"
#include "components/ui/TimeGroupedActivityList.h"
#include "components/ui/TimeGrouper.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <iostream>

namespace {

const QTimeZone berlin("Europe/Berlin");

ZelmorUI::TimeGroupedActivityList::Input input(int days)
{
    ZelmorUI::TimeGroupedActivityList::Input in;
    const double start =
        ZelmorDatabase::referenceSecondsFromDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0), berlin));
    in.dateRange = {start, start + days * 86400.0};
    in.timeZone = berlin;
    for (int64_t id = 1; id <= 20; ++id) {
        ZelmorDatabase::Project project;
        project.id = id;
        project.productivityScore = double(id % 5 - 2) / 2;
        in.projects.emplace(id, project);
    }
    // About 1,100 activities a day of 45 seconds each through the working hours.
    for (int day = 0; day < days; ++day)
        for (int i = 0; i < 1100; ++i) {
            ZelmorDatabase::AppActivity activity;
            activity.startDate = start + day * 86400.0 + 8 * 3600 + i * 45.0;
            activity.endDate = activity.startDate + 40;
            if (i % 7 != 0) activity.projectID = 1 + i % 20;
            in.filteredAppActivities.push_back(activity);
        }
    return in;
}

void bareRows(benchmark::State& state)
{
    const auto in = input(int(state.range(0)));
    for (auto _ : state) {
        double total = 0;
        for (const auto& activity : in.filteredAppActivities)
            total += activity.duration();
        benchmark::DoNotOptimize(total);
    }
}

void timeGrouped(benchmark::State& state)
{
    const auto in = input(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZelmorUI::TimeGroupedActivityList::compute(in));
}

void hourGroupsOfAYear(benchmark::State& state)
{
    const ZelmorUI::TimeGrouper grouper(ZelmorUI::TimeGroupingMode::hour, 4, Qt::Monday, berlin);
    const auto in = input(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            grouper.groups({in.dateRange.startDate, in.dateRange.startDate + 365 * 86400.0}));
}

BENCHMARK(bareRows)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(timeGrouped)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(hourGroupsOfAYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* days : {"31", "365"})
        if (const auto ratio =
                reporter.ratio(std::string("timeGrouped/") + days, std::string("bareRows/") + days))
            std::cout << "time per hour and weekday over " << days << " days: " << *ratio
                      << " x the bare pass over the rows\n";
    benchmark::Shutdown();
    return 0;
}
