#pragma once

#include "platform/charts/BarData.h"
#include "platform/charts/PieData.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace zelmor::test {

// Pixel probes of chart pictures drawn at scale 1.
inline QColor pixelAt(const QImage& image, QPointF point)
{
    return image.pixelColor(int(point.x()), int(point.y()));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline int countPixels(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

inline bool isPainted(const QColor& color)
{
    return color.alpha() > 0;
}

// Plain bars at x = 0, 1, 2, ...
inline std::shared_ptr<platform::charts::BarData> plainBars(const std::vector<double>& values)
{
    using namespace platform::charts;
    auto set = std::make_shared<BarDataSet>();
    for (std::size_t i = 0; i < values.size(); ++i)
        set->addEntry(std::make_shared<BarEntry>(double(i), values[i]));
    set->setDrawValues(false);
    return std::make_shared<BarData>(std::vector<std::shared_ptr<BarDataSet>>{set});
}

inline std::shared_ptr<platform::charts::BarData> stackedBars(const std::vector<std::vector<double>>& stacks)
{
    using namespace platform::charts;
    auto set = std::make_shared<BarDataSet>();
    for (std::size_t i = 0; i < stacks.size(); ++i)
        set->addEntry(std::make_shared<BarEntry>(double(i), stacks[i]));
    set->setDrawValues(false);
    return std::make_shared<BarData>(std::vector<std::shared_ptr<BarDataSet>>{set});
}

inline std::shared_ptr<platform::charts::PieData> pie(const std::vector<double>& values,
                                                      const QList<QColor>& colors)
{
    using namespace platform::charts;
    auto set = std::make_shared<PieDataSet>();
    for (double value : values)
        set->addEntry(std::make_shared<PieEntry>(value));
    set->setColors(colors);
    set->setDrawValues(false);
    return std::make_shared<PieData>(set);
}

} // namespace zelmor::test
