#include "components/ui/BatchCreateTaskPreviewFactory.h"

#include "components/ui/LatestOnQueue.h"

namespace ZelmorUI {

using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

namespace {

struct PreviewInput {
    std::optional<int64_t> suggestedProjectID;
    std::shared_ptr<const std::vector<AppActivityWithStrings>> activities;
    std::shared_ptr<const std::vector<TaskActivity>> entries;
    DateRangeHolder range;
};

} // namespace

platform::rx::Observable<std::vector<TaskActivityProposal>> BatchCreateTaskPreviewFactory::previewObservable(
    const platform::rx::Observable<SelectedElements>& selectedProjects,
    const platform::rx::Observable<std::vector<AppActivityWithStrings>>& appActivities,
    const platform::rx::Observable<std::vector<TaskActivity>>& taskActivities,
    const platform::rx::Observable<DateRangeHolder>& dateRange, const WorkQueue& queueForLongRunningTasks)
{
    namespace rx = platform::rx;
    // Only the project id matters; a selection change that keeps it computes nothing.
    const auto suggested = selectedProjects
                               .map([](const SelectedElements& selected) -> std::optional<int64_t> {
                                   const auto project = GroupingListElement::singleSelectedProject(selected);
                                   return project ? std::optional<int64_t>(project->id) : std::nullopt;
                               })
                               .distinctUntilChanged();
    // The lists are shared, not copied, on their way to the queue.
    const auto activities = appActivities.map([](const std::vector<AppActivityWithStrings>& values) {
        return std::make_shared<const std::vector<AppActivityWithStrings>>(values);
    });
    const auto entries = taskActivities.map([](const std::vector<TaskActivity>& values) {
        return std::make_shared<const std::vector<TaskActivity>>(values);
    });
    const auto inputs = rx::combineLatest(
        suggested, activities, entries, dateRange,
        [](const std::optional<int64_t>& project,
           const std::shared_ptr<const std::vector<AppActivityWithStrings>>& a,
           const std::shared_ptr<const std::vector<TaskActivity>>& e, const DateRangeHolder& range) {
            return PreviewInput{project, a, e, range};
        });
    return latestOnQueue(rx::Observable<PreviewInput>(inputs), queueForLongRunningTasks.scheduler(),
                         [](const PreviewInput& input) {
                             const SortedAppActivities sorted(
                                 [](const AppActivityWithStrings& a) { return a.activity.startDate; },
                                 *input.activities);
                             return BatchCreateTasksBehavior::proposals(sorted, *input.entries, input.range,
                                                                        input.suggestedProjectID);
                         })
        .map([](const std::shared_ptr<const std::vector<TaskActivityProposal>>& proposals) {
            return *proposals;
        });
}

platform::rx::Observable<std::vector<DateRangeHolder>> BatchCreateTaskPreviewFactory::spans(
    const platform::rx::Observable<std::vector<TaskActivityProposal>>& preview)
{
    return preview.map([](const std::vector<TaskActivityProposal>& proposals) {
        std::vector<DateRangeHolder> ranges;
        ranges.reserve(proposals.size());
        for (const TaskActivityProposal& proposal : proposals)
            ranges.push_back(proposal.range);
        return ranges;
    });
}

} // namespace ZelmorUI
