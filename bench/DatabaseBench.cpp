// The store's hot paths: the sampling loop's small committed batches over a
// year of activities, and reading one month back for the main window.

#include "components/database/PotentiallyMutableDatabase.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using namespace ZelmorDatabase;

namespace {

constexpr int kRowsPerYear = 400000;
constexpr int kDays = 365;
constexpr double kDay = 86400;

// A year of activities, day after day from 08:00 on, as the sampler leaves them.
class YearOfActivities {
public:
    AppActivity next()
    {
        const int day = m_row / (kRowsPerYear / kDays);
        if (day != m_day) {
            m_day = day;
            m_time = day * kDay + 8 * 3600;
        }
        ++m_row;
        static const QString apps[] = {QStringLiteral("firefox"), QStringLiteral("org.kde.kate"),
                                       QStringLiteral("org.gnome.Terminal"), QStringLiteral("thunderbird")};
        const int app = int(m_random.bounded(4));
        AppActivity a;
        a.startDate = m_time;
        a.endDate = m_time + 5 + m_random.bounded(40);
        a.bundleIdentifier = apps[app];
        a.applicationName = apps[app];
        a.windowTitle = QStringLiteral("Document %1 — %2").arg(m_random.bounded(500)).arg(apps[app]);
        a.path = QStringLiteral("/home/user/Projects/p%1/file%2.txt").arg(app).arg(m_random.bounded(500));
        a.deviceID = 1;
        m_time = a.endDate;
        return a;
    }

private:
    QRandomGenerator m_random{42};
    int m_row = 0;
    int m_day = -1;
    double m_time = 0;
};

std::shared_ptr<PotentiallyMutableDatabase> openStore(const QTemporaryDir& dir)
{
    auto db = PotentiallyMutableDatabase::open(dir.path() + QStringLiteral("/Zelmor.sqlite"));
    db->mutate([](DatabaseMutator& m) { m.currentDevice(); });
    return db;
}

// A commit per batch, as the sampling loop writes every few seconds.
void BM_InsertYearInSmallBatches(benchmark::State& state)
{
    const int batch = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = openStore(dir);
        YearOfActivities year;
        state.ResumeTiming();
        for (int written = 0; written < kRowsPerYear; written += batch) {
            db->mutate([&](DatabaseMutator& m) {
                for (int i = 0; i < batch; ++i)
                    m.insertAppActivity(year.next());
            });
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(kRowsPerYear) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["commits_per_second"] = benchmark::Counter(
        double(kRowsPerYear / batch) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertYearInSmallBatches)
    ->Arg(4)
    ->Arg(25)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The main window asks for one month out of a full year.
void BM_ReadOneMonthOfAYear(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = openStore(dir);
    YearOfActivities year;
    db->mutate([&](DatabaseMutator& m) {
        for (int i = 0; i < kRowsPerYear; ++i)
            m.insertAppActivity(year.next());
    });
    const DateRangeHolder month{200 * kDay, 230 * kDay};
    size_t rows = 0;
    for (auto _ : state) {
        const auto activities = db->appActivities(month);
        rows += activities.size();
        benchmark::DoNotOptimize(activities.data());
    }
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["rows_per_month"] = double(rows) / double(state.iterations());
}
BENCHMARK(BM_ReadOneMonthOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
