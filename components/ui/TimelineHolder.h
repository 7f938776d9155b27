#pragma once

#include "components/database/AppActivity.h"
#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ZelmorUI {

// Where an element of a timeline starts and ends, in reference seconds. Specialise
// for element types that have no startDate/endDate members.
template <typename T> struct TimelineSpan {
    static double start(const T& element) { return element.startDate; }
    static double end(const T& element) { return element.endDate; }
};

template <> struct TimelineSpan<ZelmorDatabase::AppActivityWithStrings> {
    static double start(const ZelmorDatabase::AppActivityWithStrings& a) { return a.activity.startDate; }
    static double end(const ZelmorDatabase::AppActivityWithStrings& a) { return a.activity.endDate; }
};

// A running time entry reaches to the end of time, as the store reads it.
template <> struct TimelineSpan<ZelmorDatabase::TaskActivity> {
    static double start(const ZelmorDatabase::TaskActivity& t) { return t.startDate; }
    static double end(const ZelmorDatabase::TaskActivity& t)
    {
        return t.endDate.value_or(std::numeric_limits<double>::infinity());
    }
};

// Elements sorted by their start (ties keep their given order), with the range
// they were read for. Immutable; copies share the elements, so a holder of a
// year's activities passes through streams without copying them.
template <typename T> class TimelineHolder {
public:
    using Element = T;
    using Span = TimelineSpan<T>;

    TimelineHolder() : m_storage(emptyStorage()) {}
    explicit TimelineHolder(std::vector<T> elements,
                            std::optional<ZelmorDatabase::DateRangeHolder> dateRange = std::nullopt)
        : m_dateRange(dateRange)
    {
        // A strict "less": equal starts keep the store's order.
        if (!std::is_sorted(elements.begin(), elements.end(), startsBefore))
            std::stable_sort(elements.begin(), elements.end(), startsBefore);
        auto storage = std::make_shared<Storage>();
        storage->elements = std::move(elements);
        storage->maxEnd.reserve(storage->elements.size());
        double maxEnd = -std::numeric_limits<double>::infinity();
        for (const T& element : storage->elements) {
            maxEnd = std::max(maxEnd, Span::end(element));
            storage->maxEnd.push_back(maxEnd);
        }
        m_storage = std::move(storage);
    }

    const std::vector<T>& elements() const { return m_storage->elements; }
    std::size_t size() const { return m_storage->elements.size(); }
    bool empty() const { return m_storage->elements.empty(); }
    const T& operator[](std::size_t index) const { return m_storage->elements[index]; }
    auto begin() const { return m_storage->elements.begin(); }
    auto end() const { return m_storage->elements.end(); }

    // The range the elements were read for; none for a holder made from a list.
    const std::optional<ZelmorDatabase::DateRangeHolder>& dateRange() const { return m_dateRange; }

    // The elements that overlap the span (start before its end, end after its
    // start), in order. Found by binary search; only the candidates between the
    // first element still running at the span's start and the last one starting
    // before its end are looked at.
    std::vector<T> elementsOverlapping(const ZelmorDatabase::DateRangeHolder& span) const
    {
        std::vector<T> result;
        const auto [first, last] = candidateIndexes(span);
        for (std::size_t i = first; i < last; ++i) {
            const T& element = m_storage->elements[i];
            if (overlaps(element, span)) result.push_back(element);
        }
        return result;
    }

    // A holder of the elements overlapping the span, for that span.
    TimelineHolder overlapping(const ZelmorDatabase::DateRangeHolder& span) const
    {
        return TimelineHolder(elementsOverlapping(span), span);
    }

    // Whether any element overlaps the span.
    bool hasElementsOverlapping(const ZelmorDatabase::DateRangeHolder& span) const
    {
        const auto [first, last] = candidateIndexes(span);
        for (std::size_t i = first; i < last; ++i)
            if (overlaps(m_storage->elements[i], span)) return true;
        return false;
    }

    // The elements that start within [from, to), as a view into the holder.
    std::span<const T> elementsStarting(double from, double to) const
    {
        const auto& elements = m_storage->elements;
        const auto first = std::lower_bound(elements.begin(), elements.end(), from,
                                            [](const T& e, double t) { return sortKey(e) < t; });
        const auto last =
            std::lower_bound(first, elements.end(), to, [](const T& e, double t) { return sortKey(e) < t; });
        return {first, last};
    }

    // The same elements (shared) for the same range compare equal without a look
    // at the elements.
    friend bool operator==(const TimelineHolder& a, const TimelineHolder& b)
    {
        if (a.m_dateRange != b.m_dateRange) return false;
        return a.m_storage == b.m_storage || a.m_storage->elements == b.m_storage->elements;
    }

private:
    struct Storage {
        std::vector<T> elements;
        std::vector<double> maxEnd; // the latest end among the elements up to each index
    };

    // An unreadable start sorts first, so the order stays a strict one.
    static double sortKey(const T& e)
    {
        const double start = Span::start(e);
        return start == start ? start : -std::numeric_limits<double>::infinity();
    }
    static bool startsBefore(const T& a, const T& b) { return sortKey(a) < sortKey(b); }
    // Compared again: an element with an unreadable start overlaps nothing.
    static bool overlaps(const T& e, const ZelmorDatabase::DateRangeHolder& span)
    {
        return Span::start(e) < span.endDate && Span::end(e) > span.startDate;
    }

    static std::shared_ptr<const Storage> emptyStorage()
    {
        static const std::shared_ptr<const Storage> empty = std::make_shared<Storage>();
        return empty;
    }

    std::pair<std::size_t, std::size_t> candidateIndexes(const ZelmorDatabase::DateRangeHolder& span) const
    {
        const auto& elements = m_storage->elements;
        const auto& maxEnd = m_storage->maxEnd;
        // Before `first` every element ended by the span's start.
        const auto first = std::upper_bound(maxEnd.begin(), maxEnd.end(), span.startDate) - maxEnd.begin();
        const auto last = std::lower_bound(elements.begin(), elements.end(), span.endDate,
                                           [](const T& e, double t) { return sortKey(e) < t; }) -
                          elements.begin();
        return {std::size_t(first), std::size_t(std::max(first, last))};
    }

    std::shared_ptr<const Storage> m_storage;
    std::optional<ZelmorDatabase::DateRangeHolder> m_dateRange;
};

} // namespace ZelmorUI
