#include "components/ui/ActivityListDerivedValues.h"

#include "components/ui/ActivityListViewModel.h"
#include "components/ui/CountedTime.h"
#include "components/ui/LatestComputation.h"

namespace ZelmorUI {

using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::ItemDurations;
using ZelmorDatabase::TaskActivity;

namespace {

// Each value of `inputs` computed on the queue, the newest winning, delivered on
// the main thread.
template <typename R, typename I, typename Compute>
platform::rx::Observable<R> computedOnQueue(platform::rx::Observable<I> inputs,
                                            platform::OperationQueue* queue, Compute compute)
{
    return platform::rx::Observable<R>::create([inputs, queue, compute](platform::rx::Observer<R> observer) {
        auto latest = std::make_shared<LatestComputation>(queue);
        const platform::rx::Disposable subscription = inputs.subscribe(platform::rx::Handlers<I>{
            .onNext =
                [latest, observer, compute](const I& input) {
                    latest->run([input, compute] { return compute(input); },
                                [observer](R result) { observer.onNext(result); });
                },
            .onError = [observer](const std::exception_ptr& error) { observer.onError(error); },
            .onCompleted = {}});
        return platform::rx::Disposable::create([subscription, latest] {
            subscription.dispose();
            latest->cancel();
        });
    });
}

} // namespace

ActivityListDerivedValues::ActivityListDerivedValues(const ActivityListViewModel& activityList,
                                                     platform::OperationQueue* queue)
{
    using Inputs = std::tuple<FilteredTimelineHolder<AppActivityWithStrings>,
                              FilteredTimelineHolder<TaskActivity>, bool>;
    const auto inputs = platform::rx::combineLatest(
        activityList.filteredAppActivities(), activityList.filteredTaskActivities(),
        activityList.filterAllowsTaskActivities(), [](const auto& apps, const auto& tasks, bool allows) {
            return Inputs{apps, tasks, allows};
        });
    m_totalDuration =
        computedOnQueue<double>(
            inputs.asObservable(), queue,
            [](const Inputs& i) { return totalDuration(std::get<0>(i), std::get<1>(i), std::get<2>(i)); })
            .distinctUntilChanged()
            .share(1);
}

double
ActivityListDerivedValues::totalDuration(const FilteredTimelineHolder<AppActivityWithStrings>& activities,
                                         const FilteredTimelineHolder<TaskActivity>& entries,
                                         bool filterAllowsTaskActivities)
{
    const auto* apps = activities.effective();
    const auto* tasks = entries.effective();
    if (!apps) return 0;
    double total = 0;
    static const TimelineHolder<TaskActivity> noEntries;
    CountedTime::forEachSpan(
        apps->dateRange(), tasks ? *tasks : noEntries, filterAllowsTaskActivities, *apps,
        [&](double start, double end, const std::optional<int64_t>&) { total += end - start; });
    return total;
}

ItemDurations itemDurations(const TimelineHolder<AppActivityWithStrings>& appActivities,
                            const TimelineHolder<TaskActivity>& taskActivities)
{
    ItemDurations durations(/*countsUnassigned*/ true);
    CountedTime::forEachSpan(appActivities.dateRange(), taskActivities, true, appActivities,
                             [&](double start, double end, const std::optional<int64_t>& project) {
                                 durations.add(project, end - start);
                             });
    return durations;
}

platform::rx::Observable<ItemDurations> totalDurationsByElementObservable(
    platform::rx::Driver<TimelineHolder<AppActivityWithStrings>> normalAppActivities,
    platform::rx::Driver<TimelineHolder<TaskActivity>> normalTaskActivities, platform::OperationQueue* queue)
{
    using Inputs = std::pair<TimelineHolder<AppActivityWithStrings>, TimelineHolder<TaskActivity>>;
    const auto inputs = platform::rx::combineLatest(normalAppActivities, normalTaskActivities,
                                                    [](const auto& apps, const auto& tasks) {
                                                        return Inputs{apps, tasks};
                                                    });
    return computedOnQueue<ItemDurations>(inputs.asObservable(), queue,
                                          [](const Inputs& i) { return itemDurations(i.first, i.second); });
}

} // namespace ZelmorUI
