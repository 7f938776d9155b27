#include "components/ui/DateRangesForItems.h"

#include "components/ui/ActivityListDisplayable.h"

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;

std::vector<DateRangeHolder> getDateRangesForItems(const std::vector<const ActivityListDisplayable*>& items)
{
    std::vector<DateRangeHolder> ranges;
    for (const ActivityListDisplayable* item : items) {
        if (!item) continue;
        const std::vector<DateRangeHolder> own = item->dateRanges();
        ranges.insert(ranges.end(), own.begin(), own.end());
    }
    return ranges;
}

std::vector<DateRangeHolder> collapseDateRanges(std::vector<DateRangeHolder> ranges)
{
    std::erase_if(ranges, [](const DateRangeHolder& r) { return !(r.startDate < r.endDate); });
    std::stable_sort(ranges.begin(), ranges.end(), [](const DateRangeHolder& a, const DateRangeHolder& b) {
        return a.startDate < b.startDate;
    });
    std::vector<DateRangeHolder> collapsed;
    for (const DateRangeHolder& range : ranges) {
        if (!collapsed.empty() && range.startDate <= collapsed.back().endDate)
            collapsed.back().endDate = std::max(collapsed.back().endDate, range.endDate);
        else
            collapsed.push_back(range);
    }
    return collapsed;
}

} // namespace ZelmorUI
