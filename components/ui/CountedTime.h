#pragma once

#include "components/database/AppActivity.h"
#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorUI {

// The time a range holds: each finished time entry's span counts for its project;
// an activity counts for its own project only where no entry covers it, so time
// under an entry is never counted twice. Everything is cut to the range.
// visit(start, end, projectID) gets each counted piece.
class CountedTime {
public:
    template <typename Entries, typename Activities, typename Visit>
    static void forEachSpan(const std::optional<ZelmorDatabase::DateRangeHolder>& range,
                            const Entries& entries, bool countEntries, const Activities& activities,
                            Visit visit)
    {
        const double from = range ? range->startDate : -INFINITY;
        const double to = range ? range->endDate : INFINITY;
        std::vector<Cover> covers;
        if (countEntries) {
            for (const ZelmorDatabase::TaskActivity& entry : entries) {
                if (!entry.endDate || entry.deletedAt) continue;
                const double start = std::max(entry.startDate, from);
                const double end = std::min(*entry.endDate, to);
                if (!readable(start, end)) continue;
                visit(start, end, entry.projectID);
                covers.push_back({start, end});
            }
        }
        covers = merged(std::move(covers));
        for (const auto& element : activities) {
            const ZelmorDatabase::AppActivity& activity = asActivity(element);
            double start = std::max(activity.startDate, from);
            const double end = std::min(activity.endDate, to);
            if (!readable(start, end)) continue;
            auto cover = std::upper_bound(covers.begin(), covers.end(), start,
                                          [](double t, const Cover& c) { return t < c.start; });
            if (cover != covers.begin()) --cover;
            for (; cover != covers.end() && cover->start < end && start < end; ++cover) {
                if (cover->end <= start) continue;
                if (cover->start > start) visit(start, cover->start, activity.projectID);
                start = std::max(start, cover->end);
            }
            if (start < end) visit(start, end, activity.projectID);
        }
    }

private:
    struct Cover {
        double start;
        double end;
    };

    static bool readable(double start, double end)
    {
        return !std::isnan(start) && !std::isnan(end) && end > start;
    }

    static const ZelmorDatabase::AppActivity& asActivity(const ZelmorDatabase::AppActivity& a) { return a; }
    static const ZelmorDatabase::AppActivity& asActivity(const ZelmorDatabase::AppActivityWithStrings& a)
    {
        return a.activity;
    }

    // Sorted and joined where they overlap or touch.
    static std::vector<Cover> merged(std::vector<Cover> covers)
    {
        std::sort(covers.begin(), covers.end(),
                  [](const Cover& a, const Cover& b) { return a.start < b.start; });
        std::vector<Cover> result;
        for (const Cover& c : covers) {
            if (!result.empty() && c.start <= result.back().end)
                result.back().end = std::max(result.back().end, c.end);
            else
                result.push_back(c);
        }
        return result;
    }
};

} // namespace ZelmorUI
