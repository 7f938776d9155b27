#pragma once

#include "platform/rx/Observable.h"
#include "platform/ui/TableColumn.h"

#include <QString>

namespace ZelmorUI {

class HierarchyBuilder;
struct HierarchyInput;

// A way of grouping the activities of a list, as the user picks it.
class GroupingMode {
public:
    virtual ~GroupingMode() = default;

    // Whether the rows have date ranges worth a column.
    virtual bool showsDateRanges() const = 0;
    // The segment label.
    virtual QString title() const = 0;
    // The mode's name in identifiers and usage events ("ZelmorUI.UnifiedGrouping").
    virtual QString printedName() const = 0;
    // The initial sort order of the mode's list.
    virtual platform::ui::SortDescriptor sortDescriptor() const = 0;
};

// A grouping that turns activities and time entries into a tree. Modes are
// shared between the main thread and the queue that builds trees: build() reads
// only state that is safe to read from any thread.
class HierarchicalGroupingMode : public GroupingMode {
public:
    // Adds the input's activities and time entries to the builder, each under the
    // path of groups the mode puts it in. Runs on the builder's queue.
    virtual void build(const HierarchyInput& input, HierarchyBuilder& builder) const = 0;
    // Whether a node with a single child takes the child's place in the tree.
    virtual bool absorbsSingleElementChildren() const { return false; }
    // One value whenever the mode's own settings changed (its trees are then out of
    // date); main thread. By default never.
    virtual platform::rx::Observable<platform::rx::Unit> settingsChanged() const { return {}; }
};

} // namespace ZelmorUI
