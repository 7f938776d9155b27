// Bar charts drawn offscreen: the no-data state, colours, value labels, the zero
// line, x labels, hit tests, bar bounds, offsets and pictures.

#include "platform/charts/BarChartView.h"
#include "platform/charts/Viewport.h"
#include "tests/platform/charts/ChartTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <set>

using namespace platform::charts;
using namespace zelmor::test;

namespace {

// Labels, lines and grids off, as the application's charts start: the plot
// fills the view.
void quiet(BarChartView& view)
{
    for (Axis* axis : std::initializer_list<Axis*>{&view.xAxis(), &view.leftAxis(), &view.rightAxis()}) {
        axis->setDrawLabels(false);
        axis->setDrawAxisLine(false);
        axis->setDrawGridLines(false);
    }
}

class CountingView : public BarChartView {
public:
    int dataChanges = 0;
    int frameChanges = 0;
    void dataChanged() override
    {
        BarChartView::dataChanged();
        ++dataChanges;
    }

protected:
    void frameChanged() override { ++frameChanges; }
};

class RecordingFormatter : public ValueFormatter {
public:
    struct Call {
        double value;
        std::optional<QRectF> viewport;
    };
    mutable std::vector<Call> calls;
    double silentValue = NAN;
    QString text(double value, const Entry&, int, const Viewport* viewport) const override
    {
        calls.push_back({value, viewport ? std::optional(viewport->contentRect()) : std::nullopt});
        return value == silentValue ? QString() : QStringLiteral("%1 h").arg(value);
    }
};

class RecordingAxisFormatter : public AxisValueFormatter {
public:
    mutable std::set<double> drawn;
    QString prefix;
    QString text(double value, const Axis* axis) const override
    {
        if (axis) drawn.insert(value);
        return prefix + QString::number(value);
    }
};

// 24 hours over 300 points, labelled below at every sixth hour by a recording
// formatter.
std::shared_ptr<RecordingAxisFormatter> showHours(BarChartView& view, const QString& labelPrefix = {})
{
    view.resize(300, 200);
    quiet(view);
    view.xAxis().setDrawLabels(true);
    view.xAxis().setLabelPosition(XAxis::LabelPosition::Bottom);
    view.xAxis().setGranularity(6);
    auto formatter = std::make_shared<RecordingAxisFormatter>();
    formatter->prefix = labelPrefix;
    view.xAxis().setValueFormatter(formatter);
    view.setData(plainBars(std::vector<double>(24, 1.0)));
    return formatter;
}

bool isColor(const QColor& color, Qt::GlobalColor expected)
{
    return near(color, QColor(expected), 40);
}

} // namespace

TEST(BarChartView, WithoutDataOnlyTheNoDataTextShows)
{
    CountingView view;
    view.resize(300, 200);
    QFont font;
    font.setPixelSize(16);
    view.setNoDataFont(font);
    view.setNoDataTextColor(Qt::red);
    view.setNoDataText(QStringLiteral("Nothing tracked\nin this range"));
    view.setNoDataTextAlignment(Qt::AlignHCenter);

    const QFontMetricsF metrics(font);
    const double blockWidth =
        std::max(metrics.horizontalAdvance("Nothing tracked"), metrics.horizontalAdvance("in this range"));
    const QRect block =
        QRectF((300 - blockWidth) / 2, 100 - metrics.height(), blockWidth, 2 * metrics.height())
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2);
    auto checkOnlyText = [&](const char* state) {
        const QImage image = view.toImage(QSizeF(300, 200), 1);
        const int inside = countPixels(image, block, isPainted);
        const int all = countPixels(image, image.rect(), isPainted);
        EXPECT_GT(inside, 50) << state;
        EXPECT_EQ(all, inside) << state << ": something beside the text was drawn";
        EXPECT_EQ(countPixels(image, block, [](const QColor& c) { return isPainted(c) && c.red() < 200; }), 0)
            << state;
    };
    quiet(view);
    view.leftAxis().setDrawZeroLine(true);
    checkOnlyText("never given data");

    view.setData(std::make_shared<BarData>(std::vector{std::make_shared<BarDataSet>()}));
    checkOnlyText("data without bars");

    view.setData(plainBars({1, 2}));
    EXPECT_TRUE(view.hasContent());
    view.clear();
    checkOnlyText("cleared");
    EXPECT_EQ(view.dataChanges, 3) << "setData and clear end in dataChanged";
}

TEST(BarChartView, TotalOnlyStackLabelsEachBarOnceWithItsSum)
{
    BarChartView view;
    view.resize(400, 240);
    quiet(view);
    auto data = stackedBars({{1, 2}, {3, 4}, {0, 0.5}});
    auto formatter = std::make_shared<RecordingFormatter>();
    formatter->silentValue = 7;
    data->setValueFormatter(formatter);
    data->setDrawValues(true);
    data->setValueTextColor(Qt::magenta);
    data->dataSets()[0]->setColors({Qt::darkGray});
    data->dataSets()[0]->setDrawStackTotalOnly(true);
    view.setData(data);

    const QImage image = view.toImage(QSizeF(400, 240), 1);
    ASSERT_EQ(formatter->calls.size(), 3u);
    const double sums[] = {3, 7, 0.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(formatter->calls[i].value, sums[i]);
        ASSERT_TRUE(formatter->calls[i].viewport) << "the chart passes its viewport";
        EXPECT_EQ(*formatter->calls[i].viewport, view.plotArea());
    }
    const auto& entries = data->dataSets()[0]->entries();
    auto above = [&](std::size_t i) {
        const QRectF bar = view.barBounds(*entries[i]);
        return QRectF(bar.left(), 0, bar.width(), bar.top()).toAlignedRect();
    };
    auto magenta = [](const QColor& c) { return isColor(c, Qt::magenta) && c.alpha() > 128; };
    EXPECT_GT(countPixels(image, above(0), magenta), 0) << "the first total is drawn above its bar";
    EXPECT_EQ(countPixels(image, above(1), magenta), 0) << "an empty text draws nothing";
}

TEST(BarChartView, PlainBarsCycleTheirOwnColours)
{
    BarChartView view;
    view.resize(400, 200);
    quiet(view);
    auto data = plainBars({1, 1, 1, 1});
    data->dataSets()[0]->setColors({Qt::red, Qt::green, Qt::blue});
    view.setData(data);
    const QImage image = view.toImage(QSizeF(400, 200), 1);
    const Qt::GlobalColor expected[] = {Qt::red, Qt::green, Qt::blue, Qt::red};
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF centre = view.barBounds(*data->dataSets()[0]->entries()[i]).center();
        EXPECT_TRUE(isColor(pixelAt(image, centre), expected[i]))
            << "bar " << i << " " << pixelAt(image, centre).name().toStdString();
    }
}

TEST(BarChartView, ZeroLineLiesAtZero)
{
    for (const bool on : {true, false}) {
        BarChartView view;
        view.resize(300, 200);
        quiet(view);
        view.leftAxis().setAxisMinimum(-1);
        view.leftAxis().setAxisMaximum(1);
        view.leftAxis().setDrawZeroLine(on);
        view.leftAxis().setZeroLineColor(Qt::blue);
        view.leftAxis().setZeroLineWidth(2);
        auto data = plainBars({0.5, -0.5});
        data->dataSets()[0]->setColor(Qt::gray);
        view.setData(data);
        const QImage image = view.toImage(QSizeF(300, 200), 1);
        auto blue = [](const QColor& c) { return isColor(c, Qt::blue) && c.alpha() > 200; };
        // The left edge of the first step, left of its bar.
        const QRect edge(0, 0, 5, 200);
        EXPECT_EQ(countPixels(image, edge, blue), on ? 10 : 0) << "rows 99 and 100 of the left edge";
        if (on) {
            EXPECT_TRUE(blue(image.pixelColor(2, 99)));
            EXPECT_TRUE(blue(image.pixelColor(2, 100)));
        }
    }
}

TEST(BarChartView, XLabelsStandAtMultiplesOfTheGranularity)
{
    BarChartView view;
    const auto formatter = showHours(view);
    view.toImage(QSizeF(300, 200), 1);
    EXPECT_EQ(formatter->drawn, (std::set<double>{0, 6, 12, 18}));
    EXPECT_LT(view.plotArea().bottom(), 200) << "the labels take a band below the plot";
}

TEST(BarChartView, CrowdedXLabelsAreThinnedApart)
{
    BarChartView view;
    quiet(view);
    view.xAxis().setDrawLabels(true);
    view.xAxis().setLabelPosition(XAxis::LabelPosition::Bottom);
    view.xAxis().setLabelTextColor(Qt::black);
    auto formatter = std::make_shared<RecordingAxisFormatter>();
    formatter->prefix = QStringLiteral("Wednesday ");
    view.xAxis().setValueFormatter(formatter);
    view.setData(plainBars(std::vector<double>(365, 1.0)));
    view.resize(400, 200);
    const QImage image = view.toImage(QSizeF(400, 200), 1);
    const QRectF plot = view.plotArea();
    const double labelWidth = QFontMetricsF(view.xAxis().labelFont()).horizontalAdvance("Wednesday 365");
    // Runs of pixel columns with label ink below the plot: one per label.
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool ink = countPixels(image, QRect(x, int(plot.bottom()) + 1, 1, 200), isPainted) > 0;
        if (ink) ++run;
        if ((!ink || x == image.width() - 1) && run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    ASSERT_GE(runs.size(), 2u);
    for (int width : runs)
        EXPECT_LE(width, labelWidth + 2) << "labels overlap";
}

TEST(BarChartView, HitTestsNameTheColumnsEntry)
{
    BarChartView view;
    view.resize(300, 200);
    quiet(view);
    view.setExtraBottomOffset(20);
    view.leftAxis().setAxisMinimum(0);
    view.leftAxis().setAxisMaximum(2);
    auto data = plainBars({2, 0.2, NAN});
    view.setData(data);
    const auto& entries = data->dataSets()[0]->entries();
    const QRectF plot = view.plotArea();
    ASSERT_EQ(plot, QRectF(0, 0, 300, 180));

    struct Case {
        QPointF point;
        std::optional<std::size_t> entry;
    };
    const Case cases[] = {
        {{50, 90}, 0},    // mid-column
        {{150, 10}, 1},   // far above a short bar
        {{101, 179}, 1},  // the column's edge, at the plot's bottom
        {{250, 90}, 2},   // a bar that draws nothing still has its column
        {{150, 190}, {}}, // below the plot, in the bottom offset
        {{-1, 90}, {}},   {{301, 90}, {}},
    };
    for (const Case& c : cases) {
        const auto highlight = view.highlightAt(c.point);
        ASSERT_EQ(highlight.has_value(), c.entry.has_value()) << c.point.x() << "," << c.point.y();
        if (!c.entry) continue;
        EXPECT_EQ(data->entryAt(*highlight), entries[*c.entry]) << "the same entry object";
        EXPECT_FALSE(highlight->stackIndex);
    }

    auto stacked = stackedBars({{1, 1, 1}});
    view.leftAxis().setAxisMaximum(4);
    view.setData(stacked);
    // Value 0..4 over 180 points: parts end at 45, 90 and 135 points from the bottom.
    EXPECT_EQ(view.highlightAt({150, 180 - 67})->stackIndex, 1);
    EXPECT_EQ(view.highlightAt({150, 180 - 10})->stackIndex, 0);
    EXPECT_EQ(view.highlightAt({150, 5})->stackIndex, 2) << "above the stack: its top part";
    EXPECT_EQ(stacked->entryAt(*view.highlightAt({150, 5})), stacked->dataSets()[0]->entries()[0]);
}

TEST(BarChartView, BarBoundsRunFromTheZeroLine)
{
    BarChartView view;
    view.resize(400, 200);
    quiet(view);
    view.leftAxis().setAxisMinimum(-1);
    view.leftAxis().setAxisMaximum(1);
    auto data = plainBars({1, 0, -1, NAN, INFINITY});
    view.setData(data);
    const auto& e = data->dataSets()[0]->entries();
    const double width = 0.85 * 80;
    EXPECT_EQ(view.barBounds(*e[0]), QRectF(40 - width / 2, 0, width, 100));
    EXPECT_EQ(view.barBounds(*e[1]), QRectF(120 - width / 2, 100, width, 0));
    EXPECT_EQ(view.barBounds(*e[2]), QRectF(200 - width / 2, 100, width, 100));
    for (std::size_t i : {3, 4}) {
        const QRectF bounds = view.barBounds(*e[i]);
        EXPECT_TRUE(std::isnan(bounds.height())) << i;
        EXPECT_DOUBLE_EQ(bounds.width(), width);
    }
}

TEST(BarChartView, RangeLeavesRoomForTheTallestLabel)
{
    BarChartView view;
    view.resize(300, 200);
    quiet(view);
    view.leftAxis().setAxisMinimum(0);
    auto data = plainBars({1, 4, 2});
    view.setData(data);
    const BarEntry& tallest = *data->dataSets()[0]->entries()[1];
    EXPECT_DOUBLE_EQ(view.barBounds(tallest).top(), 0) << "without labels the tallest bar reaches the top";

    data->setDrawValues(true);
    view.dataChanged();
    EXPECT_GE(view.barBounds(tallest).top(), QFontMetricsF(data->dataSets()[0]->valueFont()).height());

    // A fixed range whose minimum is not below its maximum gives way to the data's.
    data->setDrawValues(false);
    view.leftAxis().setAxisMinimum(5);
    view.leftAxis().setAxisMaximum(1);
    view.dataChanged();
    const QRectF tall = view.barBounds(tallest);
    const QRectF half = view.barBounds(*data->dataSets()[0]->entries()[2]);
    EXPECT_DOUBLE_EQ(tall.top(), 0);
    EXPECT_DOUBLE_EQ(tall.bottom(), 200);
    EXPECT_DOUBLE_EQ(half.height(), tall.height() / 2);
}

TEST(BarChartView, ContentOffsetsAreThePlotAreasDistances)
{
    BarChartView view;
    view.resize(400, 240);
    view.xAxis().setLabelPosition(XAxis::LabelPosition::Bottom);
    view.rightAxis().setDrawLabels(false);
    view.setData(plainBars({10, 200, 3000}));
    const QRectF plot = view.plotArea();
    EXPECT_GT(view.contentOffsetLeft(), 0) << "the left labels take room";
    EXPECT_EQ(view.contentOffsetLeft(), plot.left());
    EXPECT_EQ(view.contentOffsetTop(), 0);
    EXPECT_LT(plot.bottom(), 240);

    view.legend().setEnabled(true);
    view.legend().setVerticalAlignment(Legend::VerticalAlignment::Top);
    view.barData()->dataSets()[0]->setLabel(QStringLiteral("Time"));
    EXPECT_GT(view.contentOffsetTop(), 0) << "a legend along the top edge takes its band";
    EXPECT_EQ(view.contentOffsetTop(), view.plotArea().top());
}

TEST(BarChartView, PicturesAtAScaleLeaveTheScreenAsItWas)
{
    CountingView view;
    quiet(view);
    view.setData(plainBars({1, 2, 3}));

    const QImage unshown = view.toImage(QSizeF(400, 240), 3);
    EXPECT_EQ(unshown.size(), QSize(1200, 720));
    EXPECT_EQ(unshown.devicePixelRatio(), 3);
    EXPECT_GT(countPixels(unshown, QRect(0, 700, 1200, 20), isPainted), 0) << "bars reach the bottom";

    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.isVisible(); }));
    QApplication::processEvents();
    const int frames = view.frameChanges;
    const QRect geometry = view.geometry();
    const QRectF plot = view.plotArea();
    const QRectF bar = view.barBounds(*view.barData()->dataSets()[0]->entries()[0]);
    EXPECT_EQ(view.toImage(QSizeF(400, 240), 3).size(), QSize(1200, 720));
    EXPECT_EQ(view.geometry(), geometry);
    EXPECT_EQ(view.plotArea(), plot);
    EXPECT_EQ(view.barBounds(*view.barData()->dataSets()[0]->entries()[0]), bar);
    QApplication::processEvents();
    EXPECT_EQ(view.frameChanges, frames) << "a picture is no frame change";

    view.resize(320, 200);
    view.resize(340, 210);
    view.setGeometry(10, 10, 200, 100);
    QApplication::processEvents();
    EXPECT_EQ(view.frameChanges, frames + 3) << "once per geometry change";

    for (const auto& [points, scale] : std::initializer_list<std::pair<QSizeF, double>>{{{0, 240}, 1},
                                                                                        {{400, 240}, 0},
                                                                                        {{400, 240}, NAN},
                                                                                        {{NAN, 240}, 1},
                                                                                        {{400, 240}, -2},
                                                                                        {{1e6, 1e6}, 3}}) {
        EXPECT_TRUE(view.toImage(points, scale).isNull())
            << points.width() << "x" << points.height() << " @" << scale;
    }
}

TEST(BarChartView, BadInputDrawsWithoutHarm)
{
    BarChartView view;
    view.resize(400, 240);
    view.xAxis().setLabelPosition(XAxis::LabelPosition::Bottom);
    view.xAxis().setWordWrapEnabled(true);

    auto markup = std::make_shared<RecordingAxisFormatter>();
    markup->prefix = QStringLiteral("<b>&amp;</b><img src=x> ");
    view.xAxis().setValueFormatter(markup);

    std::vector<std::shared_ptr<BarData>> cases;
    cases.push_back(plainBars({NAN, INFINITY, -INFINITY, -5, 1e308, -1e308, 0}));
    std::vector<std::vector<double>> year;
    for (int i = 0; i < 3000; ++i)
        year.push_back({double(i % 7), NAN, -1, INFINITY, 1e300});
    cases.push_back(stackedBars(year));
    {
        auto set = std::make_shared<BarDataSet>();
        set->addEntry(std::make_shared<BarEntry>(NAN, 1));
        set->addEntry(std::make_shared<BarEntry>(0, 1));
        set->addEntry(std::make_shared<BarEntry>(1e12, 2)); // far beyond the steps drawn
        set->addEntry(std::make_shared<BarEntry>(-INFINITY, 2));
        auto data = std::make_shared<BarData>(std::vector{set, std::make_shared<BarDataSet>()});
        data->setDrawValues(true);
        cases.push_back(data);
    }
    cases.push_back(stackedBars({{}, {}}));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i]->dataSets()[0]->setLabel(QStringLiteral("<i>label</i>"));
        cases[i]->dataSets()[0]->setStackLabels({QStringLiteral("<script>")});
        cases[i]->setDrawValues(true);
        view.legend().setEnabled(i % 2 == 0);
        view.xAxis().setGranularity(i == 1 ? 1e-9 : 1); // more label places than any chart has room for
        view.setData(cases[i]);
        EXPECT_FALSE(view.toImage(QSizeF(400, 240), 2).isNull()) << i;
        for (QPointF point : {QPointF(10, 10), QPointF(200, 120), QPointF(399, 200), QPointF(NAN, 5)})
            view.highlightAt(point);
        const auto& entries = cases[i]->dataSets()[0]->entries();
        for (std::size_t e = 0; e < entries.size() && e < 20; ++e) {
            const QRectF bounds = view.barBounds(*entries[e]);
            EXPECT_TRUE(std::isfinite(bounds.height()) || std::isnan(bounds.height())) << i;
        }
        const QRectF plot = view.plotArea();
        EXPECT_TRUE(std::isfinite(plot.width()) && plot.width() >= 0 && std::isfinite(plot.height())) << i;
        QImage small(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&small);
        view.render(painter, QRectF(0, 0, 1e12, 1e12));
        view.render(painter, QRectF(0, 0, 1e-12, 1e-12));
    }
}

TEST(BarChartView, HoverHooksFollowTrackingAndTheActiveWindow)
{
    class HoverView : public BarChartView {
    public:
        QStringList events;

    protected:
        void hoverEntered(const QPointF& p) override
        {
            events << QStringLiteral("entered %1,%2").arg(p.x()).arg(p.y());
        }
        void hoverMoved(const QPointF& p) override
        {
            events << QStringLiteral("moved %1,%2").arg(p.x()).arg(p.y());
        }
        void hoverLeft() override { events << QStringLiteral("left"); }
    };
    HoverView view;
    view.resize(200, 100);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(waitUntil([&] { return view.isActiveWindow(); }));

    auto pointerPasses = [&] {
        QEnterEvent enter(QPointF(5, 6), QPointF(5, 6), QPointF(5, 6));
        QApplication::sendEvent(&view, &enter);
        QMouseEvent move(QEvent::MouseMove, QPointF(7, 8), QPointF(7, 8), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
    };
    pointerPasses();
    EXPECT_TRUE(view.events.isEmpty()) << "tracking is off";

    view.setHoverTrackingEnabled(true);
    pointerPasses();
    EXPECT_EQ(view.events, QStringList({"entered 5,6", "moved 7,8", "left"}));

    view.events.clear();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(waitUntil([&] { return !view.isActiveWindow(); }));
    pointerPasses();
    EXPECT_TRUE(view.events.isEmpty()) << "the window is not active";

    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(waitUntil([&] { return view.isActiveWindow(); }));
    QEnterEvent enter(QPointF(5, 6), QPointF(5, 6), QPointF(5, 6));
    QApplication::sendEvent(&view, &enter);
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(waitUntil([&] { return !view.isActiveWindow(); }));
    EXPECT_EQ(view.events, QStringList({"entered 5,6", "left"})) << "losing the active window ends the hover";
}

TEST(BarChartView, APictureTakenWhileHiddenLeavesTheScreenItsOwnLayout)
{
    BarChartView view;
    quiet(view);
    view.resize(300, 200);
    auto data = plainBars({1, 2});
    data->dataSets()[0]->setColor(Qt::red);
    view.setData(data);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.isVisible(); }));
    view.hide();
    view.toImage(QSizeF(600, 100), 1);
    view.show();
    const QImage screen = view.grab().toImage();
    const QRectF bar = view.barBounds(*data->dataSets()[0]->entries()[1]);
    EXPECT_EQ(bar, QRectF(225 - 0.85 * 75, 0, 0.85 * 150, 200));
    EXPECT_TRUE(near(screen.pixelColor(bar.center().toPoint()), Qt::red));
    EXPECT_TRUE(near(screen.pixelColor(QPoint(int(bar.center().x()), 5)), Qt::red))
        << "the bar's top on screen";
}

TEST(BarChartView, ATinyViewDrawsWhereItsHitTestsPoint)
{
    BarChartView view;
    quiet(view);
    auto data = plainBars({1, 1});
    data->dataSets()[0]->setColor(Qt::red);
    view.setData(data);
    view.resize(12, 6);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.isVisible(); }));
    const QImage screen = view.grab().toImage();
    EXPECT_EQ(screen.size(), QSize(12, 6));
    EXPECT_TRUE(near(screen.pixelColor(3, 3), Qt::red));
    EXPECT_EQ(view.highlightAt({3, 3})->x, 0);
    EXPECT_EQ(view.highlightAt({9, 3})->x, 1);
}

TEST(BarChartView, ValueLabelsSitAbovePositiveAndBelowNegativeBars)
{
    BarChartView view;
    view.resize(300, 200);
    quiet(view);
    auto data = plainBars({2, -2});
    data->dataSets()[0]->setColor(Qt::gray);
    data->setDrawValues(true);
    data->setValueTextColor(Qt::magenta);
    view.setData(data);
    const QImage image = view.toImage(QSizeF(300, 200), 1);
    auto magenta = [](const QColor& c) { return isColor(c, Qt::magenta) && c.alpha() > 128; };
    const auto& e = data->dataSets()[0]->entries();
    const QRectF up = view.barBounds(*e[0]);
    const QRectF down = view.barBounds(*e[1]);
    EXPECT_GT(countPixels(image, QRectF(up.left(), 0, up.width(), up.top()).toAlignedRect(), magenta), 0);
    EXPECT_EQ(countPixels(image, QRectF(up.left(), up.bottom(), up.width(), 200).toAlignedRect(), magenta),
              0);
    EXPECT_GT(
        countPixels(image, QRectF(down.left(), down.bottom(), down.width(), 200).toAlignedRect(), magenta),
        0);
    EXPECT_EQ(countPixels(image, QRectF(down.left(), 0, down.width(), down.top()).toAlignedRect(), magenta),
              0);
}

TEST(BarChartView, WrappedXLabelsTakeTheLinesTheyNeed)
{
    BarChartView view;
    const auto formatter = showHours(view, QStringLiteral("Wednesday afternoon "));
    const double line = QFontMetricsF(view.xAxis().labelFont()).height();

    view.xAxis().setWordWrapEnabled(true);
    EXPECT_GE(200 - view.plotArea().bottom(), 2 * line) << "within 75 points the labels wrap";
    view.toImage(QSizeF(300, 200), 1);
    EXPECT_EQ(formatter->drawn, (std::set<double>{0, 6, 12, 18})) << "wrapped labels need no thinning";

    view.xAxis().setWordWrapEnabled(false);
    EXPECT_LT(200 - view.plotArea().bottom(), 2 * line);
}

TEST(BarChartView, CrowdedValueLabelsLeaveOutThoseThatWouldOverlap)
{
    BarChartView view;
    view.resize(400, 200);
    quiet(view);
    auto formatter = std::make_shared<RecordingFormatter>();
    auto data = plainBars(std::vector<double>(200, 1.0));
    data->setValueFormatter(formatter);
    data->setDrawValues(true);
    data->setValueTextColor(Qt::magenta);
    view.setData(data);
    const QImage image = view.toImage(QSizeF(400, 200), 1);
    EXPECT_EQ(formatter->calls.size(), 200u) << "each bar is still asked for its text";
    // Above the bars: columns with label ink alternate with empty ones, label by label.
    const double top = view.barBounds(*data->dataSets()[0]->entries()[0]).top();
    const QFontMetricsF metrics(data->dataSets()[0]->valueFont());
    const int space = int(std::ceil(metrics.horizontalAdvance(" ")));
    int runs = 0;
    int gap = space + 1;
    for (int x = 0; x < 400; ++x) {
        const bool ink = countPixels(image, QRect(x, 0, 1, int(top)), isPainted) > 0;
        if (ink && gap > space) ++runs;
        gap = ink ? 0 : gap + 1;
    }
    const double width = metrics.horizontalAdvance("1 h");
    EXPECT_GT(runs, 400 / (2 * (width + 2)) - 1);
    EXPECT_LE(runs, 400 / width + 1);
}
