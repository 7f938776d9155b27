#include "components/ui/Appearance.h"

namespace ZelmorUI::Appearance::colors {

std::optional<QColor> forColorable(int withIntegerHue, qint64 colorScheme)
{
    if (withIntegerHue < 0 || withIntegerHue > maximumHue) return std::nullopt;
    const double hue = double(withIntegerHue) / (maximumHue + 1);
    if (colorScheme == qint64(ProjectColorScheme::muted)) return QColor::fromHsvF(hue, 0.36, 0.86).toRgb();
    return QColor::fromHsvF(hue, 0.68, 0.90).toRgb();
}

} // namespace ZelmorUI::Appearance::colors
