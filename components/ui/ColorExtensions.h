#pragma once

#include <QColor>

#include <vector>

namespace ZelmorUI {

// The colour with its brightness multiplied by `factor` (0.9: a tenth darker).
QColor darkened(const QColor& color, double factor);

// The colour with its saturation multiplied by `factor` (0.8: a fifth greyer).
QColor desaturated(const QColor& color, double factor);

// The colour followed by ever darker shades of it, each `darkeningBy` (0…1) less
// bright than the one before, until the next would be too dark to tell apart from
// black. A step that is not positive gives the colour alone.
std::vector<QColor> makeRangeOfSimilarColors(const QColor& color, double darkeningBy);

} // namespace ZelmorUI
