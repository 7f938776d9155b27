#pragma once

#include "components/ui/GroupingMode.h"

namespace ZelmorUI {

// Every recorded activity and every time entry as a row of its own, earliest first:
//
//   09:02–09:40  Firefox "Docs – Example"      38m   activity
//   09:40–09:55  "Stand-up"                    15m   time entry
//   09:55–10:55  Terminal "make"            1h 00m   activity
class IndividualActivityGrouping final : public HierarchicalGroupingMode {
public:
    bool showsDateRanges() const override { return true; }
    QString title() const override;
    QString printedName() const override { return QStringLiteral("ZelmorUI.IndividualActivityGrouping"); }
    platform::ui::SortDescriptor sortDescriptor() const override;
    void build(const HierarchyInput& input, HierarchyBuilder& builder) const override;
};

} // namespace ZelmorUI
