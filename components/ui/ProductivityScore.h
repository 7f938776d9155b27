#pragma once

#include <QColor>
#include <QString>

namespace ZelmorUI {

// A productivity score runs from -1 (all time unproductive) to 1 (all productive).
// Values outside are clamped before they are shown.
double clampedProductivityScore(double productivityScore);

// The score as a whole percent in the current locale: 0.5 -> "50 %", -0.25 -> "−25 %".
// NaN gives an empty text.
QString format(double productivityScore);

// Red at -1 through a neutral grey at 0 to green at 1; NaN is neutral.
QColor colorForProductivityScore(double productivityScore);

} // namespace ZelmorUI
