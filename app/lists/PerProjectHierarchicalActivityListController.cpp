#include "app/lists/PerProjectHierarchicalActivityListController.h"

void PerProjectHierarchicalActivityListController::outlineViewItemDidExpand(platform::ui::OutlineItem item)
{
    HierarchicalActivityListController::outlineViewItemDidExpand(item);
    expansionStateChanged.onNext();
}

void PerProjectHierarchicalActivityListController::outlineViewItemDidCollapse(platform::ui::OutlineItem item)
{
    HierarchicalActivityListController::outlineViewItemDidCollapse(item);
    expansionStateChanged.onNext();
}
