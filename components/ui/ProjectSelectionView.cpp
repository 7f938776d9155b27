#include "components/ui/ProjectSelectionView.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/TeamMembershipsHolder.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>

#include <functional>

namespace ZelmorUI {

using ZelmorDatabase::ProjectWrapper;

void ProjectSelectionView::addProjects(platform::ui::Menu& menu,
                                       const ZelmorDatabase::CombinedProjectsHolder& projects,
                                       const ZelmorDatabase::TeamMembershipsHolder* memberships,
                                       const QString& action)
{
    auto* none = new platform::ui::MenuItem(
        QCoreApplication::translate("ProjectSelectionView", "No Project",
                                    "Menu item that leaves an activity or time entry without a project."),
        action);
    none->setTag(noProjectTag);
    menu.addItem(none);

    // Titles are the user's; the menu shows them literally (it escapes '&').
    std::function<void(platform::ui::Menu&, const ProjectWrapper&)> add = [&](platform::ui::Menu& into,
                                                                              const ProjectWrapper& project) {
        if (!project.backingEntity || project.isTransitivelyArchived) return;
        auto* item = new platform::ui::MenuItem(project.backingEntity->title, action);
        item->setTag(project.backingEntity->id);
        item->setRepresentedObject(QVariant::fromValue(qint64(project.backingEntity->id)));
        into.addItem(item);
        std::vector<const ProjectWrapper*> shown;
        for (const ProjectWrapper* child : project.children)
            if (child->backingEntity && !child->isTransitivelyArchived) shown.push_back(child);
        if (shown.empty()) return;
        // The parent stays choosable: first in its own submenu.
        auto* submenu = new platform::ui::Menu(project.backingEntity->title);
        auto* self = new platform::ui::MenuItem(project.backingEntity->title, action);
        self->setTag(project.backingEntity->id);
        self->setRepresentedObject(QVariant::fromValue(qint64(project.backingEntity->id)));
        submenu->addItem(self);
        submenu->addItem(platform::ui::MenuItem::separatorItem());
        for (const ProjectWrapper* child : shown)
            add(*submenu, *child);
        item->setSubmenu(submenu);
    };

    for (const auto& [space, holder] : projects.holders()) {
        if (!holder || holder->roots().empty()) continue;
        menu.addItem(platform::ui::MenuItem::separatorItem());
        QString name = QCoreApplication::translate("ProjectSelectionView", "My Projects",
                                                   "Menu heading of the user's own (not a team's) projects.");
        if (space) {
            const ZelmorDatabase::TeamMembership* membership =
                memberships ? memberships->membership(*space) : nullptr;
            name = membership
                       ? membership->title()
                       : QCoreApplication::translate("ProjectSelectionView", "Team",
                                                     "Menu heading of a team whose name is not known.");
        }
        auto* heading = new platform::ui::MenuItem(name);
        heading->setEnabled(false);
        heading->setTag(0);
        menu.addItem(heading);
        for (const ProjectWrapper* root : holder->roots())
            add(menu, *root);
    }
}

} // namespace ZelmorUI
