#pragma once

#include <algorithm>
#include <optional>

namespace ZelmorDatabase {

// A span of time in reference seconds, the end exclusive.
struct DateRange {
    double start = 0;
    double end = 0;

    double duration() const { return end - start; }
    bool contains(double date) const { return date >= start && date < end; }
    // The span both cover; none when they do not overlap.
    std::optional<DateRange> intersection(const DateRange& other) const
    {
        const DateRange overlap{std::max(start, other.start), std::min(end, other.end)};
        if (!(overlap.start < overlap.end)) return std::nullopt;
        return overlap;
    }
    bool operator==(const DateRange&) const = default;
};

} // namespace ZelmorDatabase
