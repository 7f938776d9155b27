// Reloading an outline of 20,000 rows while 500 of them stay selected, against a bare
// reset of a plain model of the same rows in the same view class, each laid out as
// the view does before it paints. The goal is a ratio of at most 3 (the "ratio"
// counter).

#include "platform/ui/OutlineDataSource.h"
#include "platform/ui/OutlineView.h"

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include <chrono>
#include <vector>

namespace {

constexpr int rowCount = 20'000;
constexpr int selectedCount = 500;

struct Row {
    QString title;
};

class Rows : public platform::ui::OutlineDataSource {
public:
    std::vector<Row> rows;
    int numberOfChildren(platform::ui::OutlineView&, platform::ui::OutlineItem item) override
    {
        return item ? 0 : static_cast<int>(rows.size());
    }
    platform::ui::OutlineItem child(platform::ui::OutlineView&, int index, platform::ui::OutlineItem) override
    {
        return &rows[static_cast<size_t>(index)];
    }
    bool isItemExpandable(platform::ui::OutlineView&, platform::ui::OutlineItem) override { return false; }
    QVariant objectValue(platform::ui::OutlineView&, const QString&, platform::ui::OutlineItem item,
                         int role) override
    {
        return role == Qt::DisplayRole ? QVariant(static_cast<const Row*>(item)->title) : QVariant();
    }
};

class BareModel : public QAbstractListModel {
public:
    std::vector<Row>* rows = nullptr;
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows->size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows->at(static_cast<size_t>(index.row())).title)
                                       : QVariant();
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
};

void OutlineReloadKeepingSelection(benchmark::State& state)
{
    Rows source;
    for (int i = 0; i < rowCount; ++i)
        source.rows.push_back({QStringLiteral("Activity %1").arg(i)});
    platform::ui::OutlineView outline;
    outline.addTableColumn({"title", "Title", 200, 10, 1000, false, std::nullopt});
    outline.setDataSource(&source);
    QList<int> selected;
    for (int i = 0; i < selectedCount; ++i)
        selected.append(i * (rowCount / selectedCount) + 7);
    outline.selectRowIndexes(selected, false);

    BareModel bare;
    bare.rows = &source.rows;
    QTreeView plain;
    plain.setUniformRowHeights(true);
    plain.setModel(&bare);

    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        // Rows move between reloads: the selection follows the items.
        std::rotate(source.rows.begin(), source.rows.begin() + 1, source.rows.end());
        const auto start = std::chrono::steady_clock::now();
        outline.reloadData();
        outline.doItemsLayout();
        const auto middle = std::chrono::steady_clock::now();
        bare.reset();
        plain.doItemsLayout();
        const auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        baseline += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    if (outline.selectedRowIndexes().size() != selectedCount) state.SkipWithError("the selection was lost");
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["bare_ms"] = benchmark::Counter(baseline * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(OutlineReloadKeepingSelection)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkHome home;
    useOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
