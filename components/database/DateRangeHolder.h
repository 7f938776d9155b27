#pragma once

namespace ZelmorDatabase {

// A span of time in reference seconds; the end is exclusive. Readers return
// what overlaps it: starts before the end and ends after the start.
struct DateRangeHolder {
    double startDate = 0;
    double endDate = 0;

    double duration() const { return endDate - startDate; }
    bool operator==(const DateRangeHolder&) const = default;
};

}  // namespace ZelmorDatabase
