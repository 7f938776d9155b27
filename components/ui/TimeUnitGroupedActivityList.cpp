#include "components/ui/TimeUnitGroupedActivityList.h"

#include "components/ui/GraphEmptyMessage.h"
#include "components/ui/LatestOnQueue.h"
#include "components/ui/ProductivityScore.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Schedulers.h"

#include <algorithm>

namespace ZelmorUI {

namespace {

using Span = TimeGroupedActivityList::Span;
using Stacks = TimeUnitGroupedActivityList::Stacks;

// Cuts a span at the group boundaries and hands each piece with its group.
template <class Visit> void forEachGroupPiece(const std::vector<Group>& groups, const Span& span, Visit visit)
{
    std::optional<std::size_t> index = TimeGrouper::indexOfGroup(groups, span.startDate);
    double start = span.startDate;
    while (index && *index < groups.size() && start < span.endDate) {
        const double end = std::min(span.endDate, groups[*index].dateRange->endDate);
        visit(*index, end - start);
        start = end;
        ++*index;
    }
}

Stacks::Item itemOf(std::optional<int64_t> id)
{
    if (id) return *id;
    return ZelmorDatabase::ItemDurations::Unassigned{};
}

} // namespace

TimeUnitGroupedActivityList::Result TimeUnitGroupedActivityList::compute(const Input& input)
{
    const auto& in = input.activities;
    const TimeGrouper grouper(input.timeGroupingMode, in.hourShift, in.firstWeekday, in.timeZone);
    const QString noData = GraphEmptyMessage::noData();
    Result result{GraphDataHolder<TimeGrouper>::message(grouper, noData), Stacks::message(grouper, noData),
                  Stacks::message(grouper, noData), GraphDataHolder<TimeGrouper>::message(grouper, noData)};
    const std::vector<Group> groups = grouper.groups(in.dateRange);
    if (groups.empty()) return result;

    const auto shownProject = [&](std::optional<int64_t> id) -> std::optional<int64_t> {
        if (!id) return id;
        const auto collapsed = input.collapsedProjectsMap.constFind(*id);
        return collapsed == input.collapsedProjectsMap.constEnd() ? id : *collapsed;
    };

    // The time of an entry that replaces recorded activities counts for no application.
    std::vector<double> seconds(groups.size(), 0);
    std::vector<Stacks::Durations> perProject(groups.size());
    std::vector<Stacks::Durations> perApplication(groups.size());
    double total = 0;
    for (const Span& span : TimeGroupedActivityList::timeSpans(in)) {
        const Stacks::Item project = itemOf(shownProject(span.projectID));
        const Stacks::Item application = itemOf(span.applicationID);
        forEachGroupPiece(groups, span, [&](std::size_t i, double piece) {
            seconds[i] += piece;
            perProject[i][project] += piece;
            perApplication[i][application] += piece;
            total += piece;
        });
    }
    if (!(total > 0)) return result;

    std::vector<ProductivityScoreSum> scores(groups.size());
    for (const Span& span : TimeGroupedActivityList::scoreSpans(in)) {
        const std::optional<double> score = TimeGroupedActivityList::projectScore(in, span.projectID);
        forEachGroupPiece(groups, span, [&](std::size_t i, double piece) { scores[i].add(piece, score); });
    }

    GraphDataHolder<TimeGrouper>::Data time;
    GraphDataHolder<TimeGrouper>::Data score;
    std::vector<Stacks::Entry> projectStacks;
    std::vector<Stacks::Entry> applicationStacks;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        time.groups.push_back({groups[i], seconds[i]});
        score.groups.push_back({groups[i], scores[i].score()});
        projectStacks.push_back({groups[i], perProject[i], seconds[i]});
        applicationStacks.push_back({groups[i], perApplication[i], seconds[i]});
    }
    time.total = total;
    time.averagePerUnit = total / double(groups.size());
    result.groupedTime.contents = time;
    result.productivityScore.contents = score;
    result.timePerProject.contents = projectStacks;
    result.timePerApplication.contents = applicationStacks;
    return result;
}

namespace rx = platform::rx;

void TimeUnitGroupedActivityList::prepare(
    const TimeGroupedActivityList& timeGroupedActivityList,
    const rx::Observable<ZelmorDatabase::DateRangeHolder>& dateRange,
    const rx::Observable<TimeGroupingMode>& timeGroupingMode,
    const rx::Observable<TimeGroupedActivityList::Projects>& projects,
    const rx::Observable<bool>& filterAllowsTaskActivities, const rx::Observable<qint64>& hourShift,
    const rx::Observable<bool>& includeTaskActivitiesInProductivityScore,
    const rx::Observable<CollapsedProjectsMap>& collapsedProjectsMap, WorkQueue queueForLongRunningTasks)
{
    using Projects = TimeGroupedActivityList::Projects;
    const auto activities =
        rx::combineLatest(dateRange, projects, timeGroupedActivityList.filteredAppActivities(),
                          timeGroupedActivityList.filteredTaskActivities(),
                          [](const ZelmorDatabase::DateRangeHolder& range, const Projects& holder,
                             const TimeGroupedActivityList::AppActivities& apps,
                             const TimeGroupedActivityList::TaskActivities& tasks) {
                              Input input;
                              input.activities.dateRange = range;
                              input.activities.projects = holder;
                              input.activities.filteredAppActivities = apps;
                              input.activities.filteredTaskActivities = tasks;
                              return input;
                          });
    const auto flags =
        rx::combineLatest(filterAllowsTaskActivities, hourShift, includeTaskActivitiesInProductivityScore,
                          [](bool allowsEntries, qint64 shift, bool includeEntries) {
                              return std::make_tuple(allowsEntries, clampedHourShift(shift), includeEntries);
                          });
    const auto inputs = rx::combineLatest(
        activities, flags, timeGroupingMode, collapsedProjectsMap,
        [](Input input, const std::tuple<bool, int, bool>& flag, TimeGroupingMode mode,
           const CollapsedProjectsMap& collapsed) {
            std::tie(input.activities.filterAllowsTaskActivities, input.activities.hourShift,
                     input.activities.includeTaskActivitiesInProductivityScore) = flag;
            input.timeGroupingMode = mode;
            input.collapsedProjectsMap = collapsed;
            return input;
        });
    m_results = std::make_shared<const rx::Observable<std::shared_ptr<const Result>>>(
        latestOnQueue(inputs, queueForLongRunningTasks.scheduler(), &TimeUnitGroupedActivityList::compute));
}

const rx::Observable<std::shared_ptr<const TimeUnitGroupedActivityList::Result>>&
TimeUnitGroupedActivityList::results() const
{
    if (!m_results) qFatal("TimeUnitGroupedActivityList: streams asked for before prepare");
    return *m_results;
}

rx::Observable<GraphDataHolder<TimeGrouper>> TimeUnitGroupedActivityList::groupedTime() const
{
    return results().map([](const std::shared_ptr<const Result>& r) { return r->groupedTime; });
}

rx::Observable<TimeUnitGroupedActivityList::Stacks> TimeUnitGroupedActivityList::timePerProject() const
{
    return results().map([](const std::shared_ptr<const Result>& r) { return r->timePerProject; });
}

rx::Observable<TimeUnitGroupedActivityList::Stacks> TimeUnitGroupedActivityList::timePerApplication() const
{
    return results().map([](const std::shared_ptr<const Result>& r) { return r->timePerApplication; });
}

rx::Observable<GraphDataHolder<TimeGrouper>> TimeUnitGroupedActivityList::productivityScore() const
{
    return results().map([](const std::shared_ptr<const Result>& r) { return r->productivityScore; });
}

} // namespace ZelmorUI
