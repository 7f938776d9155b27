#pragma once

#include "app/lists/HierarchicalActivityListController.h"

#include "platform/rx/PublishSubject.h"

// The hierarchical list of a project card: tells its host of every expansion
// and collapse, so the host can remember which projects are closed.
class PerProjectHierarchicalActivityListController : public HierarchicalActivityListController {
    Q_OBJECT

public:
    using HierarchicalActivityListController::HierarchicalActivityListController;

    const platform::rx::PublishSubject<platform::rx::Unit> expansionStateChanged;

protected:
    void outlineViewItemDidExpand(platform::ui::OutlineItem item) override;
    void outlineViewItemDidCollapse(platform::ui::OutlineItem item) override;
};
