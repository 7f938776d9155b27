#pragma once

#include "components/ui/CombinedGroupingListViewModel.h"

#include <cstdint>
#include <optional>
#include <vector>

// Usage events of the filter list's selection. Only a change of the set of
// selected filters counts (picking the same filters in another order does not),
// and the first selection, the one the window starts with, logs nothing.
class FilterSelectionEvents {
public:
    void selectionChanged(const ZelmorUI::CombinedGroupingListViewModel::Elements& selected);

    // The stored identifiers of the elements, ascending; rows without one are left out.
    static std::vector<int64_t>
    identifiers(const ZelmorUI::CombinedGroupingListViewModel::Elements& selected);

private:
    std::optional<std::vector<int64_t>> m_last;
};
