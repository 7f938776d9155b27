#pragma once

#include <QColor>

#include <optional>

namespace ZelmorUI::Appearance::colors {

// Integer hues run over 0…255, a full turn of the colour wheel.
inline constexpr int maximumHue = 255;

// Top-level project colour schemes (the raw "topLevelProjectColorScheme"); any other
// value draws as `vivid`.
enum class ProjectColorScheme : qint64 { vivid = 0, muted = 1 };

// The colour of a colourable item (a project) of an integer hue in a top-level
// scheme; none for a hue outside 0…255.
std::optional<QColor> forColorable(int withIntegerHue, qint64 colorScheme);

} // namespace ZelmorUI::Appearance::colors
