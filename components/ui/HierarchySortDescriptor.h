#pragma once

#include "platform/ui/TableColumn.h"

#include <functional>

namespace ZelmorUI {

class ActivityListHierarchyNode;

// The sort prototypes of the list columns: by duration (longest first) and by the
// start of the date range (earliest first).
platform::ui::SortDescriptor durationPrototype();
platform::ui::SortDescriptor dateRangeStartDatePrototype();
// By title, A to Z.
platform::ui::SortDescriptor titlePrototype();

// How a hierarchical holder orders siblings: by a column's key, or by a block
// that answers whether the first node goes before the second. Siblings are sorted
// with a stable sort, so a block that never answers "same" (always true or false
// for equal nodes) only decides the order of what it tells apart.
struct HierarchySortDescriptor {
    HierarchySortDescriptor() = default;
    HierarchySortDescriptor(platform::ui::SortDescriptor descriptor) : descriptor(std::move(descriptor)) {}
    using Block = std::function<bool(const ActivityListHierarchyNode&, const ActivityListHierarchyNode&)>;
    HierarchySortDescriptor(Block block) : sortingBlock(std::move(block)) {}

    platform::ui::SortDescriptor descriptor = durationPrototype();
    Block sortingBlock;

    // A strict "goes before" for the descriptor (ties answer false).
    bool goesBefore(const ActivityListHierarchyNode& a, const ActivityListHierarchyNode& b) const;
};

} // namespace ZelmorUI
