#include "components/ui/TimeGroupedActivityList.h"

#include "components/database/ReferenceDate.h"
#include "components/ui/GraphEmptyMessage.h"
#include "components/ui/LatestOnQueue.h"
#include "components/ui/ProductivityScore.h"
#include "components/ui/TimeGrouper.h"
#include "components/ui/UtcOffsetCache.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/rx/CombineLatest.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Share.h"

#include <QtGlobal>
#include <tuple>

namespace ZelmorUI {

namespace {

using Span = TimeGroupedActivityList::Span;
using Holder = GraphDataHolder<DateComponentGrouper>;

bool readable(double start, double end)
{
    return std::isfinite(start) && std::isfinite(end) && end > start;
}

// The finished time entries the filter lets through, cut to the range, in order.
std::vector<Span> entrySpans(const TimeGroupedActivityList::Input& input)
{
    std::vector<Span> spans;
    if (!input.filterAllowsTaskActivities || !input.filteredTaskActivities) return spans;
    for (const auto& entry : *input.filteredTaskActivities) {
        if (!entry.endDate || entry.deletedAt) continue;
        const double start = std::max(entry.startDate, input.dateRange.startDate);
        const double end = std::min(*entry.endDate, input.dateRange.endDate);
        if (readable(start, end)) spans.push_back({start, end, entry.projectID, std::nullopt});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.startDate < b.startDate; });
    return spans;
}

// The activities cut to the range, less what the (sorted) covers hold.
void addActivities(const TimeGroupedActivityList::Input& input, const std::vector<Span>& covers,
                   std::vector<Span>& spans)
{
    if (!input.filteredAppActivities) return;
    for (const auto& withStrings : *input.filteredAppActivities) {
        const ZelmorDatabase::AppActivity& activity = withStrings.activity;
        const std::optional<int64_t> application = withStrings.application
                                                       ? std::optional<int64_t>(withStrings.application->id)
                                                       : activity.applicationID;
        double start = std::max(activity.startDate, input.dateRange.startDate);
        const double end = std::min(activity.endDate, input.dateRange.endDate);
        if (!readable(start, end)) continue;
        auto cover = std::upper_bound(covers.begin(), covers.end(), start,
                                      [](double t, const Span& s) { return t < s.startDate; });
        if (cover != covers.begin()) --cover;
        for (; cover != covers.end() && cover->startDate < end && start < end; ++cover) {
            if (cover->endDate <= start) continue;
            if (cover->startDate > start)
                spans.push_back({start, cover->startDate, activity.projectID, application});
            start = std::max(start, cover->endDate);
        }
        if (start < end) spans.push_back({start, end, activity.projectID, application});
    }
}

// Cuts a span at the wall clock's hour boundaries; each piece comes with its start
// on the wall clock.
template <class Visit> void forEachHourPiece(const Span& span, UtcOffsetCache& offsets, Visit visit)
{
    double start = span.startDate;
    while (start < span.endDate) {
        const double local = offsets.wallClock(start);
        const double intoHour = local - std::floor(local / 3600) * 3600;
        const double end = std::min(span.endDate, start - intoHour + 3600);
        visit(local, end - start);
        start = end;
    }
}

} // namespace

// Sorted spans joined where they overlap.
static std::vector<Span> merged(const std::vector<Span>& sorted)
{
    std::vector<Span> result;
    for (const Span& span : sorted) {
        if (!result.empty() && span.startDate <= result.back().endDate)
            result.back().endDate = std::max(result.back().endDate, span.endDate);
        else
            result.push_back(span);
    }
    return result;
}

std::vector<Span> TimeGroupedActivityList::timeSpans(const Input& input)
{
    std::vector<Span> spans = entrySpans(input);
    addActivities(input, merged(spans), spans);
    return spans;
}

std::vector<Span> TimeGroupedActivityList::scoreSpans(const Input& input)
{
    if (input.includeTaskActivitiesInProductivityScore) return timeSpans(input);
    // Without the entries, the activities recorded under them stand for that time.
    std::vector<Span> spans;
    addActivities(input, {}, spans);
    return spans;
}

std::optional<double> TimeGroupedActivityList::projectScore(const Input& input,
                                                            std::optional<int64_t> projectID)
{
    if (!projectID || !input.projects) return std::nullopt;
    const ZelmorDatabase::ProjectWrapper* wrapper = input.projects->projectsByID().value(*projectID);
    if (!wrapper || !wrapper->backingEntity) return std::nullopt;
    return wrapper->backingEntity->productivityScore;
}

TimeGroupedActivityList::Result TimeGroupedActivityList::compute(const Input& input)
{
    const DateComponentGrouper hours(DateComponentGroupingMode::hourOfDay, input.hourShift,
                                     input.firstWeekday, input.timeZone);
    const DateComponentGrouper weekdays(DateComponentGroupingMode::dayOfWeek, input.hourShift,
                                        input.firstWeekday, input.timeZone);
    Result result{Holder::message(hours, GraphEmptyMessage::noData()),
                  Holder::message(weekdays, GraphEmptyMessage::noData()),
                  Holder::message(hours, GraphEmptyMessage::noData()),
                  Holder::message(weekdays, GraphEmptyMessage::noData()),
                  ZelmorDatabase::ItemDurations(true)};

    const std::vector<Group> days =
        TimeGrouper(TimeGroupingMode::day, input.hourShift, input.firstWeekday, input.timeZone)
            .groups(input.dateRange);
    if (days.empty()) return result;
    std::array<int, 8> daysPerWeekday{};
    for (const Group& day : days)
        ++daysPerWeekday[std::size_t(weekdays.component(day.dateRange->startDate))];

    UtcOffsetCache offsets(input.timeZone);
    std::array<double, 24> secondsPerHour{};
    std::array<double, 8> secondsPerWeekday{};
    double total = 0;
    for (const Span& span : timeSpans(input)) {
        forEachHourPiece(span, offsets, [&](double local, double seconds) {
            secondsPerHour[std::size_t(hours.componentOfWallClock(local))] += seconds;
            secondsPerWeekday[std::size_t(weekdays.componentOfWallClock(local))] += seconds;
            total += seconds;
        });
    }
    if (!(total > 0)) return result;

    std::array<ProductivityScoreSum, 24> scorePerHour{};
    std::array<ProductivityScoreSum, 8> scorePerWeekday{};
    for (const Span& span : scoreSpans(input)) {
        result.projectDurations.add(span.projectID, span.endDate - span.startDate);
        const std::optional<double> score = projectScore(input, span.projectID);
        forEachHourPiece(span, offsets, [&](double local, double seconds) {
            scorePerHour[std::size_t(hours.componentOfWallClock(local))].add(seconds, score);
            scorePerWeekday[std::size_t(weekdays.componentOfWallClock(local))].add(seconds, score);
        });
    }

    Holder::Data timeHours, timeWeekdays, scoreHours, scoreWeekdays;
    for (const Group& group : hours.groups()) {
        const auto hour = std::size_t(group.index);
        timeHours.groups.push_back({group, secondsPerHour[hour] / double(days.size())});
        scoreHours.groups.push_back({group, scorePerHour[hour].score()});
    }
    for (const Group& group : weekdays.groups()) {
        const auto weekday = std::size_t(group.index);
        const int count = daysPerWeekday[weekday];
        timeWeekdays.groups.push_back(
            {group, count > 0 ? std::optional<double>(secondsPerWeekday[weekday] / count) : std::nullopt});
        scoreWeekdays.groups.push_back({group, scorePerWeekday[weekday].score()});
    }
    result.timePerHourOfDay.contents = timeHours;
    result.timePerDayOfWeek.contents = timeWeekdays;
    result.productivityPerHourOfDay.contents = scoreHours;
    result.productivityPerDayOfWeek.contents = scoreWeekdays;
    return result;
}

int clampedHourShift(qint64 hourShift)
{
    return int(std::clamp<qint64>(hourShift, 0, 23));
}

namespace rx = platform::rx;

struct TimeGroupedActivityList::Streams {
    rx::Observable<std::shared_ptr<const Result>> results;
    rx::Observable<AppActivities> appActivities;
    rx::Observable<TaskActivities> taskActivities;
};

void TimeGroupedActivityList::prepareShared(
    const rx::Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
    const rx::Observable<Projects>& projects, const rx::Observable<AppActivities>& filteredAppActivities,
    const rx::Observable<TaskActivities>& filteredTaskActivities,
    const rx::Observable<bool>& filterAllowsTaskActivities, const rx::Observable<qint64>& hourShift,
    const rx::Observable<bool>& includeTaskActivitiesInProductivityScore, WorkQueue queueForLongRunningTasks)
{
    auto streams = std::make_shared<Streams>();
    streams->appActivities = filteredAppActivities.share(1);
    streams->taskActivities = filteredTaskActivities.share(1);
    const auto activities =
        rx::combineLatest(dateRange, projects, streams->appActivities, streams->taskActivities,
                          [](const ZelmorDatabase::DateRangeHolder& range, const Projects& holder,
                             const AppActivities& apps, const TaskActivities& tasks) {
                              Input input;
                              input.dateRange = range;
                              input.projects = holder;
                              input.filteredAppActivities = apps;
                              input.filteredTaskActivities = tasks;
                              return input;
                          });
    const auto inputs = rx::combineLatest(
        activities, filterAllowsTaskActivities, hourShift, includeTaskActivitiesInProductivityScore,
        [](Input input, bool allowsEntries, qint64 shift, bool includeEntries) {
            input.filterAllowsTaskActivities = allowsEntries;
            input.hourShift = clampedHourShift(shift);
            input.includeTaskActivitiesInProductivityScore = includeEntries;
            return input;
        });
    streams->results =
        latestOnQueue(inputs, queueForLongRunningTasks.scheduler(), &TimeGroupedActivityList::compute);
    m_streams = std::move(streams);
}

const TimeGroupedActivityList::Streams& TimeGroupedActivityList::streams() const
{
    if (!m_streams) qFatal("TimeGroupedActivityList: streams asked for before prepare");
    return *m_streams;
}

rx::Observable<TimeGroupedActivityList::Holder> TimeGroupedActivityList::timePerHourOfDay() const
{
    return streams().results.map([](const std::shared_ptr<const Result>& r) { return r->timePerHourOfDay; });
}

rx::Observable<TimeGroupedActivityList::Holder> TimeGroupedActivityList::timePerDayOfWeek() const
{
    return streams().results.map([](const std::shared_ptr<const Result>& r) { return r->timePerDayOfWeek; });
}

rx::Observable<TimeGroupedActivityList::Holder> TimeGroupedActivityList::productivityPerHourOfDay() const
{
    return streams().results.map(
        [](const std::shared_ptr<const Result>& r) { return r->productivityPerHourOfDay; });
}

rx::Observable<TimeGroupedActivityList::Holder> TimeGroupedActivityList::productivityPerDayOfWeek() const
{
    return streams().results.map(
        [](const std::shared_ptr<const Result>& r) { return r->productivityPerDayOfWeek; });
}

rx::Observable<ZelmorDatabase::ItemDurations> TimeGroupedActivityList::projectDurations() const
{
    return streams().results.map([](const std::shared_ptr<const Result>& r) { return r->projectDurations; });
}

rx::Observable<TimeGroupedActivityList::AppActivities> TimeGroupedActivityList::filteredAppActivities() const
{
    return streams().appActivities;
}

rx::Observable<TimeGroupedActivityList::TaskActivities>
TimeGroupedActivityList::filteredTaskActivities() const
{
    return streams().taskActivities;
}

} // namespace ZelmorUI
