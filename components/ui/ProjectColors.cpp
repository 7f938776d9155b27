#include "components/ui/ProjectColors.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/Appearance.h"
#include "components/ui/ColorExtensions.h"

namespace ZelmorUI {

using ChildScheme = ZelmorLegacy::MainAppPreferences::ChildProjectColorScheme;

std::vector<QColor> ProjectColors::topLevelColors(qint64 topLevelScheme)
{
    std::vector<QColor> colors;
    for (int hue = 0; hue <= Appearance::colors::maximumHue; hue += hueStep)
        if (const auto color = Appearance::colors::forColorable(hue, topLevelScheme))
            colors.push_back(*color);
    return colors;
}

std::vector<QColor> ProjectColors::childColors(const std::optional<QColor>& parentColor, qint64 childScheme,
                                               qint64 topLevelScheme)
{
    std::vector<QColor> topLevel = topLevelColors(topLevelScheme);
    if (childScheme == qint64(ChildScheme::darkerShadesOfParent)) {
        if (!parentColor) return {};
        std::vector<QColor> shades = makeRangeOfSimilarColors(*parentColor, childDarkeningStep);
        if (shades.size() > topLevel.size()) shades.resize(topLevel.size());
        return shades;
    }
    if (childScheme == qint64(ChildScheme::sameAsParent)) {
        if (!parentColor) return {};
        return std::vector<QColor>(topLevel.size(), *parentColor);
    }
    return topLevel;
}

} // namespace ZelmorUI
