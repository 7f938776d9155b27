// The chart kit against bare Qt Charts in the same run: applying and painting a
// stacked year (365 bars of 61 parts with their totals), and a shared picture of
// 400 × 240 points at scale 3. The floors draw the same QStackedBarSeries on a
// plain QChartView; the kit adds its layout, labels and zero line on top.

#include "platform/charts/BarChartView.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsLayout>
#include <QImage>
#include <QPainter>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <cstdio>
#include <memory>
#include <string>

using namespace platform::charts;

namespace {

constexpr int kDays = 365;
constexpr int kParts = 61;
const QSizeF kPoints(400, 240);
constexpr double kScale = 3;

double partValue(int day, int part)
{
    // Most time in a few projects, a long tail of small ones.
    return double((day * 7 + part * 13) % 17 + 1) * 3600 / double(part + 1);
}

class HoursFormatter : public ValueFormatter {
public:
    QString text(double value, const Entry&, int, const Viewport* viewport) const override
    {
        if (value == 0 && viewport) return {};
        return QString::number(qRound(value / 3600)) + QStringLiteral(" h");
    }
};

std::shared_ptr<BarData> stackedYear()
{
    auto set = std::make_shared<BarDataSet>();
    for (int day = 0; day < kDays; ++day) {
        std::vector<double> parts;
        for (int part = 0; part < kParts; ++part)
            parts.push_back(partValue(day, part));
        set->addEntry(std::make_shared<BarEntry>(day, std::move(parts)));
    }
    QList<QColor> colors;
    for (int part = 0; part < kParts; ++part)
        colors.append(QColor::fromHsv(part * 360 / kParts, 160, 220));
    set->setColors(colors);
    set->setDrawStackTotalOnly(true);
    auto data = std::make_shared<BarData>(std::vector{set});
    data->setValueFormatter(std::make_shared<HoursFormatter>());
    data->setDrawValues(true);
    return data;
}

void configure(BarChartView& view)
{
    for (Axis* axis : std::initializer_list<Axis*>{&view.xAxis(), &view.leftAxis(), &view.rightAxis()}) {
        axis->setDrawLabels(false);
        axis->setDrawAxisLine(false);
        axis->setDrawGridLines(false);
    }
    view.xAxis().setDrawLabels(true);
    view.xAxis().setLabelPosition(XAxis::LabelPosition::Bottom);
    view.xAxis().setWordWrapEnabled(true);
    view.leftAxis().setAxisMinimum(0);
    view.leftAxis().setDrawZeroLine(true);
    view.resize(kPoints.toSize());
}

// The floor's chart: the same series, axes and look, nothing of the kit.
class BareChart {
public:
    BareChart()
    {
        QChart* chart = view.chart();
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins());
        chart->legend()->hide();
        chart->addAxis(&x, Qt::AlignBottom);
        chart->addAxis(&y, Qt::AlignLeft);
        x.setVisible(false);
        y.setVisible(false);
        view.setRenderHint(QPainter::Antialiasing);
        view.resize(kPoints.toSize());
        // As on screen: the chart at the view's size.
        chart->resize(kPoints);
        view.setSceneRect(QRectF(QPointF(), kPoints));
    }

    void apply()
    {
        QChart* chart = view.chart();
        chart->removeAllSeries();
        auto* series = new QStackedBarSeries;
        QList<QBarSet*> sets;
        double top = 0;
        std::vector<double> totals(kDays, 0);
        for (int part = 0; part < kParts; ++part) {
            QList<qreal> values;
            values.reserve(kDays);
            for (int day = 0; day < kDays; ++day) {
                values.append(partValue(day, part));
                totals[std::size_t(day)] += values.back();
            }
            auto* set = new QBarSet(QString());
            set->append(values);
            sets.append(set);
        }
        for (double total : totals)
            top = std::max(top, total);
        series->append(sets);
        series->setBarWidth(0.85);
        chart->addSeries(series);
        series->attachAxis(&x);
        series->attachAxis(&y);
        for (int part = 0; part < kParts; ++part) {
            sets[part]->setPen(Qt::NoPen);
            sets[part]->setBrush(QColor::fromHsv(part * 360 / kParts, 160, 220));
        }
        x.setRange(-0.5, kDays - 0.5);
        y.setRange(0, top * 1.1);
        // What the event loop does before the view paints.
        chart->layout()->activate();
    }

    QChartView view;
    QValueAxis x;
    QValueAxis y;
};

QImage canvas(double scale)
{
    QImage image(int(kPoints.width() * scale), int(kPoints.height() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

void BM_KitStackedYear(benchmark::State& state)
{
    BarChartView view;
    configure(view);
    const auto data = stackedYear();
    for (auto _ : state) {
        view.setData(data);
        QImage image = canvas(1);
        QPainter painter(&image);
        view.render(painter, QRectF(QPointF(), kPoints));
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["bars"] = kDays;
    state.counters["parts"] = kDays * kParts;
}
BENCHMARK(BM_KitStackedYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareStackedYear(benchmark::State& state)
{
    BareChart bare;
    for (auto _ : state) {
        bare.apply();
        QImage image = canvas(1);
        QPainter painter(&image);
        // QGraphicsView::render leaves the view's hints out: the same picture as
        // the screen's (and the kit's) is antialiased.
        painter.setRenderHint(QPainter::Antialiasing);
        bare.view.render(&painter, QRectF(QPointF(), kPoints));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_BareStackedYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitToImage(benchmark::State& state)
{
    BarChartView view;
    configure(view);
    view.setData(stackedYear());
    for (auto _ : state) {
        QImage image = view.toImage(kPoints, kScale);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_KitToImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareRenderImage(benchmark::State& state)
{
    BareChart bare;
    bare.apply();
    for (auto _ : state) {
        QImage image = canvas(kScale);
        QPainter painter(&image);
        // QGraphicsView::render leaves the view's hints out: the same picture as
        // the screen's (and the kit's) is antialiased.
        painter.setRenderHint(QPainter::Antialiasing);
        bare.view.render(&painter, QRectF(QPointF(), kPoints));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_BareRenderImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void printRatio(const RatioReporter& reporter, const char* what, const std::string& kit,
                const std::string& floor, double goal)
{
    const auto ratio = reporter.ratio(kit + "/real_time", floor + "/real_time");
    if (!ratio) return;
    std::printf("%s: %.2f times bare Qt Charts (goal at most %.1f)%s\n", what, *ratio, goal,
                *ratio <= goal ? "" : "  OVER");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "stacked year, applied and painted", "BM_KitStackedYear", "BM_BareStackedYear", 2.0);
    printRatio(reporter, "picture 400 x 240 at scale 3", "BM_KitToImage", "BM_BareRenderImage", 1.5);
    benchmark::Shutdown();
    return 0;
}
