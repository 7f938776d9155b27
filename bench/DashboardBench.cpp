// Relaying out a dashboard of three sections with headers and 30 cards after a
// width change, against the same widgets in a QGridLayout in the same run. The
// goal is a ratio of at most 3 (the "ratio" counter).

#include "app/shell/DashboardViewFlowLayout.h"

#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>

#include <chrono>
#include <limits>
#include <vector>

namespace {

constexpr int sectionCount = 3;
constexpr int cardsPerSection = 10;
constexpr int columns = 3;

using Item = DashboardSection::Item;

void DashboardRelayoutAfterWidthChange(benchmark::State& state)
{
    QWidget dashboard;
    auto* flow = new DashboardViewFlowLayout(&dashboard);
    std::vector<DashboardSection> sections;
    std::vector<DashboardViewFlowLayout::SectionWidgets> widgets;
    for (int s = 0; s < sectionCount; ++s) {
        auto* header = new QLabel(QStringLiteral("Section %1").arg(s));
        DashboardSection section{{}, header};
        DashboardViewFlowLayout::SectionWidgets sectionWidgets{header, {}};
        for (int i = 0; i < cardsPerSection; ++i) {
            auto* card = new QWidget;
            section.items.push_back(Item{
                Item::SimpleView{card},
                Item::WidthSizingMode{
                    Item::WidthSizingMode::Fill{300, std::numeric_limits<double>::max(), columns}},
                Item::HeightSizingMode{Item::HeightSizingMode::ConditionalOnWidth{
                    {{900,
                      Item::HeightSizingMode{Item::HeightSizingMode::FractionOfContainer{0.3, 100, {}, {}}}},
                     {0, Item::HeightSizingMode{Item::HeightSizingMode::Fixed{260}}}}}},
                false});
            sectionWidgets.cards.push_back(card);
        }
        sections.push_back(section);
        widgets.push_back(sectionWidgets);
    }
    flow->setSections(sections, widgets);
    flow->setSectionInset(8);
    flow->setViewportHeight(800);

    QWidget grid;
    auto* gridLayout = new QGridLayout(&grid);
    gridLayout->setSpacing(0);
    for (int s = 0; s < sectionCount; ++s) {
        const int top = s * (1 + cardsPerSection / columns + 1);
        gridLayout->addWidget(new QLabel(QStringLiteral("Section %1").arg(s)), top, 0, 1, columns);
        for (int i = 0; i < cardsPerSection; ++i)
            gridLayout->addWidget(new QWidget, top + 1 + i / columns, i % columns);
    }

    double ours = 0;
    double baseline = 0;
    int width = 1000;
    for (auto _ : state) {
        width = width == 1000 ? 1200 : 1000;
        const auto start = std::chrono::steady_clock::now();
        flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
        const auto middle = std::chrono::steady_clock::now();
        gridLayout->invalidate();
        gridLayout->setGeometry(QRect(0, 0, width, 3000));
        const auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        baseline += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["grid_us"] = benchmark::Counter(baseline * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(DashboardRelayoutAfterWidthChange)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkHome home;
    useOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
