#include "components/ui/ProjectColors.h"

#include "components/database/CombinedProjectsHolder.h"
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

QColor ProjectColors::nextProjectColor(const std::vector<ZelmorDatabase::Project>& liveProjects,
                                       std::optional<int64_t> parentID, qint64 topLevelScheme,
                                       qint64 childScheme)
{
    std::optional<QColor> parentColor;
    if (parentID) {
        for (const auto& project : liveProjects)
            if (project.id == *parentID && QColor::fromString(project.color).isValid())
                parentColor = QColor::fromString(project.color);
    }
    std::vector<QColor> candidates =
        parentID ? childColors(parentColor, childScheme, topLevelScheme) : topLevelColors(topLevelScheme);
    if (candidates.empty()) candidates = topLevelColors(topLevelScheme);
    if (candidates.empty()) return parentColor.value_or(QColor(Qt::gray));

    std::vector<int> uses(candidates.size(), 0);
    for (const auto& project : liveProjects) {
        const QColor stored = QColor::fromString(project.color);
        if (project.parentID != parentID || !stored.isValid()) continue;
        const QRgb color = stored.rgb();
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (candidates[i].rgb() == color) ++uses[i];
    }
    // As the store keeps it: 8 bits a channel.
    return QColor(candidates[std::size_t(std::min_element(uses.begin(), uses.end()) - uses.begin())].rgb());
}

QColor ProjectColors::getNextProjectColor(const ZelmorLegacy::MainAppPreferences& preferences,
                                          const ZelmorDatabase::PotentiallyMutableDatabase& db,
                                          std::optional<int64_t> parentID)
{
    std::vector<ZelmorDatabase::Project> projects;
    if (const auto holder = ZelmorDatabase::CombinedProjectsHolder::fetchLatest(db))
        for (const auto* wrapper : holder->projectsByID())
            if (wrapper && wrapper->backingEntity) projects.push_back(*wrapper->backingEntity);
    return nextProjectColor(projects, parentID, preferences.topLevelProjectColorScheme(),
                            preferences.childProjectColorScheme());
}

} // namespace ZelmorUI
