#pragma once

#include <QString>

namespace ZelmorUI {

// The direction time runs on the timeline: left to right (a strip above the
// dashboard) or top to bottom (a column beside it). Stored by its raw value.
enum class Orientation { horizontal = 0, vertical = 1 };

// "horizontal" or "vertical", as usage events name it.
inline QString printedName(Orientation orientation)
{
    return orientation == Orientation::vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
}

} // namespace ZelmorUI
