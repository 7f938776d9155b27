#pragma once

#include "components/ui/TimelineHolder.h"

#include <optional>

namespace ZelmorUI {

// What a list shows of a range: `first` holds what the search, the filter and the
// projects let through; `second`, when a span is selected on the timeline, the
// part of `first` that overlaps the span.
template <typename T> struct FilteredTimelineHolder {
    std::optional<TimelineHolder<T>> first;
    std::optional<TimelineHolder<T>> second;

    // The holder the lists show: the second when set, else the first.
    const TimelineHolder<T>* effective() const
    {
        if (second) return &*second;
        if (first) return &*first;
        return nullptr;
    }
    // The elements of effective(); none without a holder.
    const std::vector<T>& effectiveElements() const
    {
        static const std::vector<T> none;
        const TimelineHolder<T>* holder = effective();
        return holder ? holder->elements() : none;
    }
    bool hasElements() const
    {
        const TimelineHolder<T>* holder = effective();
        return holder && !holder->empty();
    }

    bool operator==(const FilteredTimelineHolder&) const = default;
};

} // namespace ZelmorUI
