#pragma once

#include "components/legacy/MainAppPreferences.h"

#include <QString>

namespace ZelmorUI {

// The direction time runs on the timeline: left to right (a strip above the
// dashboard, 0) or top to bottom (a column beside it, 1). The same values the
// user's setting stores.
using Orientation = ZelmorLegacy::MainAppPreferences::TimelineOrientation;

// "horizontal" or "vertical", as usage events name it.
inline QString printedName(Orientation orientation)
{
    return orientation == Orientation::vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
}

} // namespace ZelmorUI
