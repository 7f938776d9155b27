// The batch creation's proposals for a day of 2,000 activities and 50 time
// entries, against sorting the same activities by start in the same run.

#include "RatioReporter.h"

#include "components/ui/BatchCreateTasksBehavior.h"

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <random>

namespace {

constexpr double kDayStart = 820454400;

struct Day {
    std::vector<ZelmorDatabase::AppActivityWithStrings> activities; // shuffled
    std::vector<ZelmorDatabase::TaskActivity> entries;
};

const Day& day()
{
    static const Day d = [] {
        Day day;
        std::mt19937 random(7);
        double at = kDayStart + 7 * 3600;
        for (int i = 0; i < 2000; ++i) {
            ZelmorDatabase::AppActivityWithStrings a;
            a.activity.id = i + 1;
            a.activity.startDate = at;
            a.activity.endDate = at + 5 + random() % 40;
            // Now and then a pause long enough to start a new entry.
            at = a.activity.endDate + (i % 40 == 39 ? 600 : random() % 10);
            a.activity.bundleIdentifier = QStringLiteral("app%1").arg(i % 12);
            a.activity.applicationName = a.activity.bundleIdentifier;
            if (i % 3) a.activity.projectID = 1 + i % 9;
            day.activities.push_back(a);
        }
        for (int i = 0; i < 50; ++i) {
            ZelmorDatabase::TaskActivity entry;
            entry.startDate = kDayStart + 7 * 3600 + i * 1500;
            entry.endDate = entry.startDate + 300;
            day.entries.push_back(entry);
        }
        std::shuffle(day.activities.begin(), day.activities.end(), random);
        return day;
    }();
    return d;
}

double startOf(const ZelmorDatabase::AppActivityWithStrings& a)
{
    return a.activity.startDate;
}

void sortByStart(benchmark::State& state)
{
    for (auto _ : state) {
        auto activities = day().activities;
        std::stable_sort(activities.begin(), activities.end(),
                         [](const auto& a, const auto& b) { return startOf(a) < startOf(b); });
        benchmark::DoNotOptimize(activities.data());
    }
}

void proposals(benchmark::State& state)
{
    const ZelmorUI::SortedAppActivities sorted(startOf, day().activities);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZelmorUI::BatchCreateTasksBehavior::proposals(
            sorted, day().entries, {kDayStart, kDayStart + 86400}, std::nullopt));
}

BENCHMARK(sortByStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(proposals)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RatioReporter reporter;
    return runBenchmarks(argc, argv, &reporter, [&] {
        if (const auto ratio = reporter.ratio("proposals", "sortByStart"))
            std::cout << "proposals for a day of 2,000 activities and 50 entries: " << *ratio
                      << " x sorting them by start (target: at most 5 x)\n";
    });
}
