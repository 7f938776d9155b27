// Pie charts drawn offscreen: the hole, icons, hit tests, markers and the legend.

#include "platform/charts/PieChartView.h"
#include "tests/platform/charts/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

using namespace platform::charts;
using namespace zelmor::test;

namespace {

// A 400 × 240 picture over a known background colour.
QImage picture(PieChartView& view, const QColor& background = QColor(10, 200, 200))
{
    QImage image(400, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    view.render(painter, QRectF(0, 0, 400, 240));
    return image;
}

QImage solid(const QColor& color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(PieChartView, TheHoleShowsTheBackground)
{
    PieChartView view;
    view.resize(400, 240);
    view.setHoleRadiusFraction(0.42);
    view.setData(pie({1}, {Qt::red}));
    const QColor background(10, 200, 200);
    QImage image = picture(view, background);
    // The pie: radius 120 around (200, 120), the hole 50.4 points across the middle.
    EXPECT_TRUE(near(pixelAt(image, {200, 120}), background));
    EXPECT_TRUE(near(pixelAt(image, {200 + 40, 120}), background));
    EXPECT_TRUE(near(pixelAt(image, {200 + 90, 120}), Qt::red));
    EXPECT_TRUE(near(pixelAt(image, {200, 120 - 110}), Qt::red));
    EXPECT_TRUE(near(pixelAt(image, {200 + 125, 120}), background)) << "beyond the rim";

    view.setHoleColor(Qt::white);
    image = picture(view, background);
    EXPECT_TRUE(near(pixelAt(image, {200, 120}), Qt::white)) << "a hole colour is painted over the hole";
}

TEST(PieChartView, IconsAreDrawnInTheirSlicesExceptAtSideZero)
{
    PieChartView view;
    view.resize(400, 240);
    auto data = pie({1, 1, 1, 1}, {Qt::red, Qt::green, Qt::blue, Qt::yellow});
    const auto& entries = data->dataSet()->entries();
    entries[0]->setIcon(solid(Qt::magenta));
    entries[1]->setIcon(solid(Qt::magenta));
    entries[1]->setIconSize(QSizeF(0, 0));
    entries[2]->setIcon(solid(Qt::magenta));
    entries[2]->setIconSize(QSizeF(24, 24));
    view.setData(data);
    const QImage image = picture(view);
    auto magenta = [](const QColor& c) { return near(c, Qt::magenta); };
    auto iconPixels = [&](int slice) {
        const QPointF at = *view.markerPosition({double(slice), 1, 0, {}});
        return countPixels(image, QRectF(at - QPointF(14, 14), QSizeF(28, 28)).toAlignedRect(), magenta);
    };
    EXPECT_NEAR(iconPixels(0), 16 * 16, 40);
    EXPECT_EQ(iconPixels(1), 0) << "side 0 draws nothing";
    EXPECT_NEAR(iconPixels(2), 24 * 24, 60) << "drawn at its own size";
    EXPECT_EQ(iconPixels(3), 0);
    EXPECT_EQ(countPixels(image, image.rect(), magenta), iconPixels(0) + iconPixels(2));
}

TEST(PieChartView, HitTestsAndMarkersNameTheSlice)
{
    PieChartView view;
    view.resize(400, 240);
    view.setHoleRadiusFraction(0.5);
    // Clockwise from the top: a quarter, a quarter, a half.
    auto data = pie({1, 1, 2}, {Qt::red, Qt::green, Qt::blue});
    view.setData(data);
    struct Case {
        QPointF point;
        std::optional<int> slice;
    };
    const Case cases[] = {
        {{200 + 90, 120 - 20}, 0},
        {{200 + 90, 120 + 20}, 1},
        {{200 - 90, 120}, 2},
        {{200, 120}, {}},           // the hole
        {{200 + 50, 120 - 20}, {}}, // still inside the hole
        {{390, 10}, {}},            // beyond the rim
    };
    for (const Case& c : cases) {
        const auto highlight = view.highlightAt(c.point);
        ASSERT_EQ(highlight.has_value(), c.slice.has_value()) << c.point.x() << "," << c.point.y();
        if (!c.slice) continue;
        EXPECT_EQ(data->entryAt(*highlight), data->dataSet()->entries()[std::size_t(*c.slice)]);
    }
    for (int slice = 0; slice < 3; ++slice) {
        const auto marker = view.markerPosition({double(slice), 0, 0, {}});
        ASSERT_TRUE(marker);
        EXPECT_NEAR(std::hypot(marker->x() - 200, marker->y() - 120), 90, 0.01) << "between hole and rim";
        EXPECT_EQ(view.highlightAt(*marker)->x, slice) << "the marker lies inside its slice";
    }
    EXPECT_FALSE(view.markerPosition({3, 0, 0, {}}));
    EXPECT_FALSE(view.markerPosition({NAN, 0, 0, {}}));
}

TEST(PieChartView, LegendShowsTopRightOnlyWhenEnabled)
{
    PieChartView view;
    view.resize(400, 240);
    auto data = pie({3, 1}, {Qt::red, Qt::blue});
    data->dataSet()->entries()[0]->setLabel(QStringLiteral("Mail"));
    data->dataSet()->entries()[1]->setLabel(QStringLiteral("<b>Web</b>"));
    view.setDrawEntryLabels(false);
    view.setData(data);
    view.legend().setHorizontalAlignment(Legend::HorizontalAlignment::Right);
    view.legend().setVerticalAlignment(Legend::VerticalAlignment::Top);
    view.legend().setOrientation(Legend::Orientation::Vertical);
    const QRect topRight(300, 0, 100, 40);
    auto blue = [](const QColor& c) { return near(c, Qt::blue); };

    EXPECT_EQ(countPixels(picture(view), topRight, blue), 0);
    const double radius = 120;
    view.legend().setEnabled(true);
    const QImage image = picture(view);
    EXPECT_GT(countPixels(image, topRight, blue), 20) << "the second slice's square";
    EXPECT_EQ(countPixels(image, QRect(0, 0, 40, 20), blue), 0) << "nor in another corner";
    EXPECT_LT(view.plotArea().right(), 400) << "the legend takes its band from the pie";
    EXPECT_DOUBLE_EQ(view.plotArea().height(), 2 * radius);

    view.legend().setEnabled(false);
    EXPECT_EQ(countPixels(picture(view), topRight, blue), 0);
    EXPECT_EQ(view.plotArea(), QRectF(0, 0, 400, 240));
}

TEST(PieChartView, BadSlicesDrawNothing)
{
    PieChartView view;
    view.resize(400, 240);
    for (const std::vector<double>& values :
         {std::vector<double>{NAN, INFINITY, -3, 0}, std::vector<double>{0, 0},
          std::vector<double>{1e308, 1e308, 2}, std::vector<double>{}}) {
        auto data = pie(values, {Qt::red});
        data->dataSet()->setSliceSpace(NAN);
        for (const auto& entry : data->dataSet()->entries()) {
            entry->setLabel(QStringLiteral("<img src=x>"));
            entry->setIcon(solid(Qt::magenta));
            entry->setIconSize(QSizeF(NAN, 4));
        }
        view.setData(data);
        const QImage image = picture(view);
        EXPECT_FALSE(image.isNull());
        view.highlightAt({300, 120});
        if (values.size() == 3) {
            // Halves of the pie, and a sliver for the 2.
            EXPECT_EQ(view.highlightAt({200 + 90, 120 + 20})->x, 0) << "huge values still share the pie";
            EXPECT_EQ(view.highlightAt({200 - 90, 120 - 20})->x, 1);
        } else if (!values.empty()) {
            EXPECT_EQ(countPixels(image, image.rect(), [](const QColor& c) { return near(c, Qt::red); }), 0);
        }
    }
}
