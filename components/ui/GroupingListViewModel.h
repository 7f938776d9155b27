#pragma once

#include "components/database/Predicate.h"
#include "components/database/TeamMembership.h"
#include "components/ui/GroupingListDropType.h"
#include "components/ui/GroupingListElement.h"

#include "platform/rx/Observable.h"

#include <QString>
#include <Qt>

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class Pasteboard;
}

namespace ZelmorUI {

// One part of a grouping list: the projects of one space, or the saved filters.
// CombinedGroupingListViewModel shows the parts one after the other.
class GroupingListViewModel {
public:
    virtual ~GroupingListViewModel() = default;

    // The part's top-level rows, made through the cache so that elements keep
    // their identity across rebuilds.
    virtual std::vector<std::shared_ptr<GroupingListElement>>
    makeHeaderElements(GroupingListElementCache& cache) = 0;
    // Whether an element (from the last makeHeaderElements) belongs to this part.
    virtual bool ownsElement(const GroupingListElement& element) const = 0;

    virtual std::optional<QString> badgeValue(const GroupingListElement& element,
                                              bool includeSubelements) const = 0;
    // Emits when badge values changed but the rows did not.
    virtual platform::rx::Observable<platform::rx::Unit> badgeValuesChanged() const = 0;
    virtual bool permissionAvailable(ZelmorDatabase::TeamMembership::Permission permission,
                                     const GroupingListElement& element) const = 0;
    // The rule of a selected element, for filtering activities; none when it has none.
    virtual std::optional<ZelmorDatabase::Predicate> predicate(const GroupingListElement& element) const = 0;

    // Drops onto an element of this part (never null). Validation answers the
    // operation (IgnoreAction refuses); acceptance checks everything again.
    virtual Qt::DropAction validateDrop(const platform::ui::Pasteboard& pasteboard, Qt::DropActions operation,
                                        const GroupingListElement& target) = 0;
    virtual GroupingListDropResult acceptDrop(const platform::ui::Pasteboard& pasteboard,
                                              Qt::DropActions operation,
                                              const GroupingListElement& target) = 0;
};

} // namespace ZelmorUI
