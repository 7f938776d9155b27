// The project sidebar over 2,000 projects in three levels with badges from a month
// of activities: a full reload (rows, selection, row views and their badges)
// against a bare reset of a plain tree view with the same rows in the same run
// (goal: "ratio" at most 3), and one badge refresh against that reload (goal:
// "refresh_ratio" at most 1/20).

#include "app/lists/GroupingListViewController.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/ItemDurations.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/TeamMembershipsHolder.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/ProjectGroupingListViewModel.h"

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Creation.h"
#include "tests/support/StoreFixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <chrono>

namespace {

// A plain model of the same rows whose reset is all it does.
class BareRows : public QStandardItemModel {
public:
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
};

struct Sidebar {
    Sidebar()
    {
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(qEnvironmentVariable("ZELMOR_HOME") +
                                                              QStringLiteral("/sidebar-bench.sqlite"));
        zelmor::test::StoreFixtureOptions options;
        options.span = zelmor::test::StoreFixtureOptions::Span::month;
        options.projectCount = 2000;
        const auto fixture = zelmor::test::generateStoreFixture(*db, options);
        ZelmorDatabase::ItemDurations sums(true);
        for (const auto& activity : db->appActivities(fixture.range))
            sums.add(activity.projectID, activity.endDate - activity.startDate);
        durations.accept(sums);

        const auto combined = ZelmorDatabase::CombinedProjectsHolder::fetchLatest(*db);
        const auto memberships =
            db->read([](SQLite::Database& c) { return ZelmorDatabase::TeamMembershipsHolder::fetch(c); });
        ZelmorUI::CombinedGroupingListViewModel::Models models;
        for (const auto& [space, holder] : combined->holders()) {
            std::optional<ZelmorDatabase::TeamMembership> membership;
            if (space)
                if (const auto* found = memberships->membership(*space)) membership = *found;
            models.push_back(std::make_shared<ZelmorUI::ProjectGroupingListViewModel>(
                db, holder, membership, true, durations.asObservable(),
                platform::rx::just(std::vector<ZelmorDatabase::TaskActivity>())));
            projectCount += int(holder->inTreeOrder().size());
        }
        model->setModels(models);
        list.reset(GroupingListViewController::fromStoryboard());
        list->configure(db, model, platform::rx::just(true),
                        GroupingListViewController::ContentType::projects, nullptr,
                        QStringLiteral("BenchList"), false);
        list->view()->resize(300, 800);

        // The same rows, flat, in a plain view.
        for (int row = 0; row < list->outlineView()->numberOfRows(); ++row)
            bare.appendRow(new QStandardItem(model->element(list->outlineView()->itemAtRow(row))->title()));
        plain.setUniformRowHeights(true);
        plain.setModel(&bare);
    }

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    platform::rx::BehaviorRelay<ZelmorDatabase::ItemDurations> durations{ZelmorDatabase::ItemDurations(true)};
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> model =
        std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    std::unique_ptr<GroupingListViewController> list;
    BareRows bare;
    QTreeView plain;
    int projectCount = 0;
};

// Made after the application and gone before it.
std::unique_ptr<Sidebar> shared;

Sidebar& sidebar()
{
    if (!shared) shared = std::make_unique<Sidebar>();
    return *shared;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void SidebarReloadWithBadges(benchmark::State& state)
{
    Sidebar& s = sidebar();
    double ours = 0;
    double baseline = 0;
    double refresh = 0;
    const int rows = s.list->outlineView()->numberOfRows();
    int next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.list->reloadData();
        s.list->outlineView()->doItemsLayout();
        const auto middle = std::chrono::steady_clock::now();
        s.bare.reset();
        s.plain.doItemsLayout();
        const auto end = std::chrono::steady_clock::now();
        // Painting after the reload looks every row up once; a refresh comes later.
        s.list->outlineView()->rowForItem(s.list->outlineView()->itemAtRow(0));
        next = (next + 97) % rows;
        const auto beforeRefresh = std::chrono::steady_clock::now();
        s.list->refreshBadgeForItem(s.list->outlineView()->itemAtRow(next));
        const auto refreshed = std::chrono::steady_clock::now();
        ours += seconds(middle - start);
        baseline += seconds(end - middle);
        refresh += seconds(refreshed - beforeRefresh);
        state.SetIterationTime(seconds(middle - start));
    }
    if (s.projectCount < 1900) state.SkipWithError("the fixture holds too few projects");
    state.counters["rows"] = rows;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["refresh_ratio"] = ours > 0 ? refresh / ours : 0;
    state.counters["bare_ms"] = benchmark::Counter(baseline * 1000 / double(state.iterations()));
}
BENCHMARK(SidebarReloadWithBadges)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZELMOR_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
    return 0;
}
