#pragma once

#include "components/ui/GroupingMode.h"

namespace ZelmorUI {

// The range as it happened: days, their hours, and what was in front in each
// hour; earliest first. Time entries are rows of the hours they start in.
//
//   Monday, 3 March           6h 10m   day
//     09:00                      55m     hour
//       Firefox                  40m       application
//         "Docs – Example"       40m         title
//       "Stand-up"               15m       time entry
//     10:00                   1h 00m
//       Terminal              1h 00m
class ChronologicalGrouping final : public HierarchicalGroupingMode {
public:
    bool showsDateRanges() const override { return true; }
    QString title() const override;
    QString printedName() const override { return QStringLiteral("ZelmorUI.ChronologicalGrouping"); }
    platform::ui::SortDescriptor sortDescriptor() const override;
    void build(const HierarchyInput& input, HierarchyBuilder& builder) const override;
};

} // namespace ZelmorUI
