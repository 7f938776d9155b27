#pragma once

#include "components/database/DateRangeHolder.h"

#include <QString>

#include <optional>

namespace ZelmorUI {

// One group of a chart's x axis: a span of calendar time (TimeGrouper) or a date
// component such as an hour of the day (DateComponentGrouper).
struct Group {
    // The position in a time grouper's list; the component number of a date
    // component grouper (what labelForComponent labels).
    int index = 0;
    // The span a time group covers, in reference seconds; none for a component.
    std::optional<ZelmorDatabase::DateRangeHolder> dateRange;
    // The axis label and the label where there is room (the hover text).
    QString shortTitle;
    QString longTitle;

    bool operator==(const Group&) const = default;
};

// What the axis formatters and the hover overlay read of a group of either grouper.
using AbstractGroupedDataHolderGroup = Group;

} // namespace ZelmorUI
