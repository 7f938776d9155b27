// The main window's reads of a day, a month and a year of the seeded store
// through the store's readers, each against a bare sqlite3_step scan of the same
// rows in the same run (counter "vs_bare_scan", goal at most 2.5), and a batch of
// the sampler's inserts with 30 rules against one without (goal at most 2).

#include "components/database/PotentiallyMutableDatabase.h"

#include "SeededYearStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>

using namespace ZelmorDatabase;
using zelmor::test::StoreFixtureOptions;

namespace {

DateRangeHolder rangeOf(int days)
{
    const double start = yearStore().fixture.range.startDate + 100 * 86400.0;
    return {start, start + days * 86400.0};
}

// Every column of the readers' rows, stepped and read as text or number.
int64_t bareScan(const QString& path, const DateRangeHolder& range)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT id, start_date, end_date, bundle_identifier, application_name, window_title, path,"
        " document_title, path_components, is_private, device_id, project_id, is_sample,"
        " application_id, project_set_by FROM app_activities"
        " WHERE start_date >= ?1 - (SELECT value FROM metadata WHERE key = 'appActivitiesMaxDuration')"
        " AND start_date < ?2 AND end_date > ?1 ORDER BY start_date, id",
        -1, &statement, nullptr);
    sqlite3_bind_double(statement, 1, range.startDate);
    sqlite3_bind_double(statement, 2, range.endDate);
    int64_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int column = 0; column < 15; ++column) {
            if (sqlite3_column_type(statement, column) == SQLITE_TEXT) {
                sqlite3_column_text(statement, column);
                bytes += sqlite3_column_bytes(statement, column);
            } else {
                bytes += sqlite3_column_int64(statement, column);
            }
        }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return bytes;
}

void readThroughTheStore(benchmark::State& state)
{
    zelmor::test::SeededStore& store = yearStore();
    const DateRangeHolder range = rangeOf(int(state.range(0)));
    double storeSeconds = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto activities = store.db->appActivities(range);
        storeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rows = activities.size();
        benchmark::DoNotOptimize(activities.data());
    }
    // The bare scan of the same rows, as many times, in the same run.
    double bareSeconds = 0;
    for (int64_t i = 0; i < state.iterations(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bareScan(store.db->path(), range));
        bareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = double(rows);
    state.counters["vs_bare_scan"] = bareSeconds > 0 ? storeSeconds / bareSeconds : 0;
}
BENCHMARK(readThroughTheStore)->Arg(1)->Arg(30)->Arg(365)->ArgName("days")->Unit(benchmark::kMillisecond);

void insertBatchWithRules(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = PotentiallyMutableDatabase::open(dir.path() + QStringLiteral("/Zelmor.sqlite"));
    const int ruleCount = int(state.range(0));
    db->mutate([&](DatabaseMutator& m) {
        for (int i = 0; i < ruleCount; ++i)
            m.insertProject(std::nullopt, QStringLiteral("P%1").arg(i), std::nullopt, {}, 1, false,
                            Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                                  QStringLiteral("keyword-%1").arg(i), {true, true})
                                .toJSON(),
                            {});
    });
    double time = 0;
    for (auto _ : state) {
        db->mutate([&](DatabaseMutator& m) {
            for (int i = 0; i < 100; ++i) {
                AppActivity a;
                a.startDate = time;
                a.endDate = time + 5;
                time += 5;
                a.bundleIdentifier = QStringLiteral("org.mozilla.firefox");
                a.applicationName = QStringLiteral("Firefox");
                a.windowTitle = QStringLiteral("Some page about nothing in particular %1").arg(i);
                a.path = QStringLiteral("https://example.com/page/%1").arg(i);
                m.insertAppActivity(a);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(insertBatchWithRules)->Arg(0)->Arg(30)->ArgName("rules")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
