#pragma once

#include "components/ui/GroupingMode.h"

#include <memory>

namespace ZelmorUI {

// The Overview's project card: the project tree and nothing below it. A time
// entry counts for its project; the activities recorded during it do not count
// again. Every row's first specifier is its project.
//
//   Client work          3h 00m   project (its own time and its sub-projects')
//     Website            2h 00m     sub-project
//     Support               30m
//   No project              45m   project kind without a project
class OverviewActivityGroupingByProject final : public HierarchicalGroupingMode {
public:
    static const std::shared_ptr<const OverviewActivityGroupingByProject>& sharedInstance();

    bool showsDateRanges() const override { return false; }
    QString title() const override;
    QString printedName() const override
    {
        return QStringLiteral("ZelmorUI.OverviewActivityGroupingByProject");
    }
    platform::ui::SortDescriptor sortDescriptor() const override;
    void build(const HierarchyInput& input, HierarchyBuilder& builder) const override;
};

} // namespace ZelmorUI
