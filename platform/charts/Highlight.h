#pragma once

#include <optional>

namespace platform::charts {

// What a point of a chart names: the entry's x (a slice's index on pies), its
// y, the data set and, on a stacked bar, the stack part.
struct Highlight {
    double x = 0;
    double y = 0;
    int dataSetIndex = 0;
    std::optional<int> stackIndex;

    friend bool operator==(const Highlight&, const Highlight&) = default;
};

} // namespace platform::charts
