#pragma once

#include "components/ui/GroupingMode.h"

namespace ZelmorUI {

// The review of the Activities page: four flat lists instead of one tree (by
// title, by application, by web site or folder, by keyword). Asked for a tree,
// it gives applications under their projects:
//
//   Client work        2h 00m   project
//     Firefox          1h 30m     application
//     Terminal            30m
//   No project            45m
//     Files               45m
class SplitGrouping final : public HierarchicalGroupingMode {
public:
    bool showsDateRanges() const override { return false; }
    QString title() const override;
    QString printedName() const override { return QStringLiteral("ZelmorUI.SplitGrouping"); }
    platform::ui::SortDescriptor sortDescriptor() const override;
    void build(const HierarchyInput& input, HierarchyBuilder& builder) const override;
};

} // namespace ZelmorUI
