#include "components/ui/TimeUnitGroupedActivityList.h"

#include "components/ui/GraphEmptyMessage.h"
#include "components/ui/ProductivityScore.h"

#include <algorithm>

namespace ZelmorUI {

namespace {

using Span = TimeGroupedActivityList::Span;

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

} // namespace

TimeUnitGroupedActivityList::Result TimeUnitGroupedActivityList::compute(const Input& input)
{
    const auto& in = input.activities;
    const TimeGrouper grouper(input.timeGroupingMode, in.hourShift, in.firstWeekday, in.timeZone);
    const QString noData = GraphEmptyMessage::noData();
    Result result{GraphDataHolder<TimeGrouper>::message(grouper, noData),
                  StackedGraphDataHolder<TimeGrouper, ProjectItem>::message(grouper, noData),
                  StackedGraphDataHolder<TimeGrouper, ApplicationItem>::message(grouper, noData),
                  GraphDataHolder<TimeGrouper>::message(grouper, noData)};
    const std::vector<Group> groups = grouper.groups(in.dateRange);
    if (groups.empty()) return result;

    const auto shownProject = [&](std::optional<int64_t> id) -> std::optional<int64_t> {
        if (!id) return id;
        const auto collapsed = input.collapsedProjectsMap.find(*id);
        return collapsed == input.collapsedProjectsMap.end() ? id : collapsed->second;
    };

    // The time of an entry that replaces recorded activities counts for no application.
    std::vector<double> seconds(groups.size(), 0);
    std::vector<std::map<ProjectItem, double>> perProject(groups.size());
    std::vector<std::map<ApplicationItem, double>> perApplication(groups.size());
    double total = 0;
    for (const Span& span : TimeGroupedActivityList::timeSpans(in, &input.applicationIDs)) {
        const ProjectItem project = shownProject(span.projectID);
        forEachGroupPiece(groups, span, [&](std::size_t i, double piece) {
            seconds[i] += piece;
            perProject[i][project] += piece;
            perApplication[i][span.applicationID] += piece;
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
    std::vector<StackedGraphDataHolder<TimeGrouper, ProjectItem>::Entry> projectStacks;
    std::vector<StackedGraphDataHolder<TimeGrouper, ApplicationItem>::Entry> applicationStacks;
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

} // namespace ZelmorUI
