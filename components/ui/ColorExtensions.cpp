#include "components/ui/ColorExtensions.h"

#include <algorithm>
#include <cmath>

namespace ZelmorUI {

namespace {

// Below this brightness shades of one hue no longer look different.
constexpr double minimumBrightness = 0.25;

double clampedFactor(double factor)
{
    return std::isfinite(factor) ? std::max(0.0, factor) : 1.0;
}

} // namespace

QColor darkened(const QColor& color, double factor)
{
    const QColor hsv = color.toHsv();
    return QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF(),
                            std::clamp(hsv.valueF() * clampedFactor(factor), 0.0, 1.0), hsv.alphaF())
        .toRgb();
}

QColor desaturated(const QColor& color, double factor)
{
    const QColor hsv = color.toHsv();
    return QColor::fromHsvF(hsv.hsvHueF(), std::clamp(hsv.hsvSaturationF() * clampedFactor(factor), 0.0, 1.0),
                            hsv.valueF(), hsv.alphaF())
        .toRgb();
}

std::vector<QColor> makeRangeOfSimilarColors(const QColor& color, double darkeningBy)
{
    std::vector<QColor> colors{color};
    if (!(darkeningBy > 0) || !std::isfinite(darkeningBy)) return colors;
    const QColor hsv = color.toHsv();
    for (double value = hsv.valueF() - darkeningBy; value >= minimumBrightness; value -= darkeningBy)
        colors.push_back(QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF(), value, hsv.alphaF()).toRgb());
    return colors;
}

} // namespace ZelmorUI
