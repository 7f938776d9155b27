#include "components/ui/HierarchySortDescriptor.h"

#include "components/ui/ActivityListHierarchyNode.h"

namespace ZelmorUI {

platform::ui::SortDescriptor durationPrototype()
{
    return {QStringLiteral("duration"), false};
}

platform::ui::SortDescriptor dateRangeStartDatePrototype()
{
    return {QStringLiteral("dateRange.startDate"), true};
}

platform::ui::SortDescriptor titlePrototype()
{
    return {QStringLiteral("title"), true};
}

bool HierarchySortDescriptor::goesBefore(const ActivityListHierarchyNode& a,
                                         const ActivityListHierarchyNode& b) const
{
    if (sortingBlock) return sortingBlock(a, b);
    const bool ascending = descriptor.ascending;
    if (descriptor.key == dateRangeStartDatePrototype().key) {
        const auto ra = a.dateRange(), rb = b.dateRange();
        if (!ra || !rb) return bool(ra) && !rb; // rows without time last
        if (ra->startDate == rb->startDate) return false;
        return ascending ? ra->startDate < rb->startDate : ra->startDate > rb->startDate;
    }
    if (descriptor.key == titlePrototype().key) {
        const int order = a.titleText().localeAwareCompare(b.titleText());
        return ascending ? order < 0 : order > 0;
    }
    // Duration, also for keys this holder does not know.
    if (a.duration() == b.duration()) return false;
    return ascending ? a.duration() < b.duration() : a.duration() > b.duration();
}

} // namespace ZelmorUI
