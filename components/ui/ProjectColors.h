#pragma once

#include "components/database/Project.h"

#include <QColor>

#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}
namespace ZelmorLegacy {
class MainAppPreferences;
}

namespace ZelmorUI {

// Project colours: a top-level project gets the colour of an integer hue in the
// top-level scheme of the main application's preferences (Appearance::colors);
// child projects follow the child scheme.
class ProjectColors {
public:
    // The hues the pickers offer: 0, 19, … 247.
    static constexpr int hueStep = 19;
    // The step between the darker shades that child projects get.
    static constexpr double childDarkeningStep = 19.5 / 255;

    // The colours of the offered hues in a top-level scheme, hues without a colour left out.
    static std::vector<QColor> topLevelColors(qint64 topLevelScheme);

    // The colours child projects are given under a parent of `parentColor`, by the
    // raw "childProjectColorScheme": 0 darker shades of the parent, 1 the parent's
    // colour, any other value the top-level colours. The list is as long as the
    // top-level list, or shorter where the parent has fewer shades; empty without a
    // parent colour for 0 and 1.
    static std::vector<QColor> childColors(const std::optional<QColor>& parentColor, qint64 childScheme,
                                           qint64 topLevelScheme);

    // The colour for a new project under `parentID` (none: top level): of the colours
    // the schemes offer there, the first that the project's siblings use least.
    static QColor nextProjectColor(const std::vector<ZelmorDatabase::Project>& liveProjects,
                                   std::optional<int64_t> parentID, qint64 topLevelScheme,
                                   qint64 childScheme);

    // The same over the store's live projects and the preferences' schemes.
    static QColor getNextProjectColor(const ZelmorLegacy::MainAppPreferences& preferences,
                                      const ZelmorDatabase::PotentiallyMutableDatabase& db,
                                      std::optional<int64_t> parentID);
};

} // namespace ZelmorUI
