#pragma once

#include "components/database/Filter.h"

#include <QString>

#include <optional>
#include <vector>

namespace ZelmorDatabase {

// A saved filter with its place among the filters; links point into the
// FiltersHolder that made it.
struct FilterWrapper {
    std::optional<Filter> backingEntity;
    const FilterWrapper* parent = nullptr;
    std::vector<const FilterWrapper*> children;

    bool operator==(const FilterWrapper& other) const { return backingEntity == other.backingEntity; }

    // The filter button's title while no single filter is selected.
    static QString filtersButtonTitle();
};

} // namespace ZelmorDatabase
