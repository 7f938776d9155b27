#pragma once

#include "platform/ui/AttributedString.h"

#include <QColor>

namespace ZelmorUI {

// A main text followed by a lighter extra text ("2 h 10 min" " of 8 h"), each in
// its colour; no extra text gives the main text alone.
platform::ui::AttributedString format(const QString& mainText, const QString& extraText,
                                      const QColor& mainTextColor, const QColor& extraTextColor);

} // namespace ZelmorUI
