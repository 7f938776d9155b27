#pragma once

#include "components/database/DateRangeHolder.h"

#include <vector>

namespace ZelmorUI {

class ActivityListDisplayable;

// The spans of the rows' activities, in row order; items that are not rows
// (null) give none.
std::vector<ZelmorDatabase::DateRangeHolder>
getDateRangesForItems(const std::vector<const ActivityListDisplayable*>& items);

// The spans sorted by start, with overlapping or touching spans merged into one;
// empty spans (end not after start) are dropped.
std::vector<ZelmorDatabase::DateRangeHolder>
collapseDateRanges(std::vector<ZelmorDatabase::DateRangeHolder> ranges);

} // namespace ZelmorUI
