#pragma once

#include <QString>

#include <cstdint>

namespace platform::ui {
class Menu;
}
namespace ZelmorDatabase {
class CombinedProjectsHolder;
class TeamMembershipsHolder;
} // namespace ZelmorDatabase

namespace ZelmorUI {

// The project menu of pickers and editors: "No Project" first, then each space's
// projects under the space's name, sub-projects as submenus; archived projects
// are left out. An item's tag and represented object are the project's id.
class ProjectSelectionView {
public:
    // The tag of the "No Project" item; no project has it as id.
    static constexpr qint64 noProjectTag = -1;

    // Adds the items to `menu` (after what it holds). Items send `action`.
    static void addProjects(platform::ui::Menu& menu, const ZelmorDatabase::CombinedProjectsHolder& projects,
                            const ZelmorDatabase::TeamMembershipsHolder* memberships,
                            const QString& action = {});
};

} // namespace ZelmorUI
