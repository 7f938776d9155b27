// The timeline of the busiest day of a year: building its complete timeline
// against reading its rows from the store (the build should cost at most about
// twice the read on top), and painting the visible area per zoom step against
// filling the same rectangles and drawing the same texts with QPainter directly
// (at most about twice). Both figures are reported as ratio counters.

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/TimelineContainer.h"
#include "components/ui/TimelineDataSource.h"
#include "components/ui/TimelineView.h"
#include "components/ui/TimelineViewController.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace ZelmorDatabase;
using namespace ZelmorUI;

namespace {

constexpr double kDay = 86400;

// A year whose days differ: weekdays busier than weekends, one day in a few
// far busier, so one day stands out as the busiest.
struct FixtureYear {
    QTemporaryDir dir;
    std::shared_ptr<PotentiallyMutableDatabase> db;
    DateRangeHolder busiestDay;

    FixtureYear()
    {
        db = PotentiallyMutableDatabase::open(dir.path() + QStringLiteral("/Zelmor.sqlite"));
        QRandomGenerator random(7);
        std::map<int, int> rowsPerDay;
        static const QString apps[] = {QStringLiteral("firefox-esr"), QStringLiteral("org.kde.kate"),
                                       QStringLiteral("org.gnome.Terminal"), QStringLiteral("thunderbird")};
        db->mutate([&](DatabaseMutator& m) {
            m.currentDevice();
            for (int day = 0; day < 365; ++day) {
                int rows = day % 7 >= 5 ? 60 : 300;
                if (day % 37 == 11) rows += int(random.bounded(2000));
                rowsPerDay[day] = rows;
                double time = day * kDay + 8 * 3600;
                for (int i = 0; i < rows; ++i) {
                    const int app = int(random.bounded(4));
                    AppActivity a;
                    a.startDate = time;
                    a.endDate = time + 5 + random.bounded(40);
                    a.bundleIdentifier = apps[app];
                    a.applicationName = apps[app];
                    a.windowTitle =
                        QStringLiteral("Document %1 — %2").arg(random.bounded(500)).arg(apps[app]);
                    a.deviceID = 1;
                    m.insertAppActivity(a);
                    time = a.endDate;
                }
            }
        });
        int busiest = 0;
        for (const auto& [day, rows] : rowsPerDay)
            if (rows > rowsPerDay[busiest]) busiest = day;
        busiestDay = {busiest * kDay, (busiest + 1) * kDay};
    }
};

FixtureYear& fixture()
{
    static FixtureYear year;
    return year;
}

void BM_CompleteTimelineOfBusiestDay(benchmark::State& state)
{
    FixtureYear& year = fixture();
    qint64 readNs = 0;
    qint64 buildNs = 0;
    size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto activities = year.db->appActivities(year.busiestDay);
        readNs += timer.nsecsElapsed();
        rows = activities.size();
        timer.restart();
        TimelineDataSource::Snapshot snapshot;
        snapshot.dateRange = year.busiestDay;
        snapshot.appActivities = std::move(activities);
        snapshot.searchQuery = QStringLiteral("document 4");
        const auto complete = TimelineDataSource::build(snapshot);
        buildNs += timer.nsecsElapsed();
        benchmark::DoNotOptimize(complete.timelines.data());
    }
    state.counters["rows"] = double(rows);
    // Read plus build against the read alone; the goal is at most 3.
    state.counters["ratio_to_store_read"] = double(readNs + buildNs) / double(std::max<qint64>(readNs, 1));
}
BENCHMARK(BM_CompleteTimelineOfBusiestDay)->Unit(benchmark::kMillisecond);

void BM_PaintVisibleAreaPerZoom(benchmark::State& state)
{
    FixtureYear& year = fixture();
    TimelineDataSource::Snapshot snapshot;
    snapshot.dateRange = year.busiestDay;
    snapshot.appActivities = year.db->appActivities(year.busiestDay);
    const auto complete = TimelineDataSource::build(snapshot);

    TimelineViewController controller;
    TimelineView* view = controller.timelineView();
    controller.view()->resize(1280, 160);
    controller.view()->show();
    view->setRepresentedRange(year.busiestDay);
    view->setTimelines(complete.timelines);
    for (int i = 0; i < int(state.range(0)); ++i)
        view->zoomIn();
    TimelineContainer* container = view->timelineContainer();
    // Scroll to the middle of the working day, where the activities are.
    container->scrollTo({year.busiestDay.startDate + 13 * 3600, year.busiestDay.startDate + 14 * 3600});
    const QRect visible = container->visibleRect();
    QImage image(visible.size(), QImage::Format_ARGB32_Premultiplied);

    // The same rectangles and texts, drawn directly.
    struct Item {
        QRect rect;
        QString text;
    };
    std::vector<Item> items;
    const QFontMetrics metrics(container->font());
    for (int t = 0; t < int(complete.timelines.size()); ++t)
        for (const auto& element : complete.timelines[size_t(t)].elements) {
            const QRect rect = container->rectFor(element, t);
            if (rect.intersects(visible))
                items.push_back({rect.translated(-visible.topLeft()),
                                 metrics.elidedText(element.title, Qt::ElideRight, rect.width() - 6)});
        }

    qint64 viewNs = 0;
    qint64 directNs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        container->render(&image, QPoint(), QRegion(visible));
        viewNs += timer.nsecsElapsed();
        timer.restart();
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        for (const Item& item : items) {
            painter.fillRect(item.rect, Qt::gray);
            painter.drawText(item.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                             item.text);
        }
        painter.end();
        directNs += timer.nsecsElapsed();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["visible_elements"] = double(items.size());
    // The timeline's paint against the direct drawing; the goal is at most 2.
    state.counters["ratio_to_direct_paint"] = double(viewNs) / double(std::max<qint64>(directNs, 1));
}
BENCHMARK(BM_PaintVisibleAreaPerZoom)->DenseRange(0, 9, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
