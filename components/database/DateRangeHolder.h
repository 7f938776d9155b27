#pragma once

#include "components/database/DateRange.h"

namespace ZelmorDatabase {

// A span of time in reference seconds; the end is exclusive. Readers return
// what overlaps it: starts before the end and ends after the start.
struct DateRangeHolder {
    double startDate = 0;
    double endDate = 0;

    double duration() const { return endDate - startDate; }
    DateRange dateRange() const { return {startDate, endDate}; }
    bool contains(double date) const { return dateRange().contains(date); }
    std::optional<DateRange> intersection(const DateRangeHolder& other) const
    {
        return dateRange().intersection(other.dateRange());
    }
    bool operator==(const DateRangeHolder&) const = default;
};

} // namespace ZelmorDatabase
