#include "components/ui/TimelineDataSource.h"

#include "components/ui/ActivityListViewModel.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"

#include <algorithm>
#include <cmath>

namespace ZelmorUI {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

struct TimelineDataSource::State {
    TimelineDataSource* owner = nullptr; // cleared when the data source goes; main thread only
    Inputs inputs;
    std::optional<DateRangeHolder> dateRange;
    TimelineHolder<AppActivityWithStrings> appActivities;
    TimelineHolder<TaskActivity> taskActivities;
    std::vector<IntegrationEvent> integrationEvents;
    std::vector<DateRangeHolder> planned;
    Orientation orientation = Orientation::horizontal;
    bool timelineIsActive = false;
    bool layoutSupportsTimeline = false;
    bool tasksAreAvailable = false;
    bool calendarsAreAvailable = false;
    bool integrationsAreAvailable = false;
    std::optional<QString> searchQuery;
    std::optional<ActivityPredicate> filter;
    std::optional<ActivityPredicate> projects;
    double primaryDimension = 0;
    TimelineEventAligner::WidthRecommendation widthRecommendation;
    int generation = 0;
    std::vector<AppActivity> merged;
};

namespace {

bool overlaps(const DateRangeHolder& span, const DateRangeHolder& range)
{
    return span.startDate < range.endDate && span.endDate > range.startDate;
}

DateRangeHolder spanOf(const TaskActivity& task, double now)
{
    return {task.startDate, task.endDate.value_or(std::max(now, task.startDate))};
}

// Greedy lanes: each element goes to the first row that is free at its start.
int assignRows(std::vector<TimelineElement>& elements)
{
    std::stable_sort(elements.begin(), elements.end(),
                     [](const TimelineElement& a, const TimelineElement& b) {
                         return a.span.startDate < b.span.startDate;
                     });
    std::vector<double> rowEnds;
    for (TimelineElement& element : elements) {
        auto row = std::find_if(rowEnds.begin(), rowEnds.end(),
                                [&](double end) { return end <= element.span.startDate; });
        if (row == rowEnds.end()) row = rowEnds.insert(rowEnds.end(), element.span.endDate);
        *row = element.span.endDate;
        element.row = int(row - rowEnds.begin());
    }
    return std::max<int>(1, int(rowEnds.size()));
}

} // namespace

TimelineDataSource::TimelineDataSource() : m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

TimelineDataSource::~TimelineDataSource()
{
    m_disposeBag.dispose();
    m_state->owner = nullptr;
}

void TimelineDataSource::prepare(Inputs inputs)
{
    m_state->inputs = inputs;
    // Each input keeps its latest value and asks for an update; the state is held
    // weakly so a late value after the data source is gone does nothing.
    const std::weak_ptr<State> weak = m_state;
    const auto on = [weak](auto apply) {
        return [weak, apply](const auto& value) {
            const auto state = weak.lock();
            if (!state || !state->owner) return;
            apply(*state, value);
            state->owner->update();
        };
    };
    using platform::rx::Unit;
    m_disposeBag.insert(
        inputs.dateRange.drive(on([](State& s, const DateRangeHolder& v) { s.dateRange = v; })));
    m_disposeBag.insert(inputs.normalAppActivities.drive(
        on([](State& s, const TimelineHolder<AppActivityWithStrings>& v) { s.appActivities = v; })));
    m_disposeBag.insert(inputs.normalTaskActivities.drive(
        on([](State& s, const TimelineHolder<TaskActivity>& v) { s.taskActivities = v; })));
    m_disposeBag.insert(inputs.integrationEvents.drive(
        on([](State& s, const std::vector<IntegrationEvent>& v) { s.integrationEvents = v; })));
    m_disposeBag.insert(
        inputs.timelineOrientation.drive(on([](State& s, const Orientation& v) { s.orientation = v; })));
    m_disposeBag.insert(
        inputs.timelineIsActive.drive(on([](State& s, const bool& v) { s.timelineIsActive = v; })));
    m_disposeBag.insert(inputs.layoutSupportsTimeline.drive(
        on([](State& s, const bool& v) { s.layoutSupportsTimeline = v; })));
    m_disposeBag.insert(
        inputs.tasksAreAvailable.drive(on([](State& s, const bool& v) { s.tasksAreAvailable = v; })));
    m_disposeBag.insert(
        inputs.calendarsAreAvailable.drive(on([](State& s, const bool& v) { s.calendarsAreAvailable = v; })));
    m_disposeBag.insert(inputs.integrationsAreAvailable.drive(
        on([](State& s, const bool& v) { s.integrationsAreAvailable = v; })));
    m_disposeBag.insert(
        inputs.searchQuery.drive(on([](State& s, const std::optional<QString>& v) { s.searchQuery = v; })));
    m_disposeBag.insert(inputs.predicateForSelectedFilters.drive(
        on([](State& s, const std::optional<ActivityPredicate>& v) { s.filter = v; })));
    m_disposeBag.insert(inputs.predicateForSelectedProjects.drive(
        on([](State& s, const std::optional<ActivityPredicate>& v) { s.projects = v; })));
    m_disposeBag.insert(inputs.verticalTimelineWidthRecommendation.drive(
        on([](State& s, const TimelineEventAligner::WidthRecommendation& v) { s.widthRecommendation = v; })));
    // The zoom changes only the pick distance, not what is drawn.
    m_disposeBag.insert(inputs.effectivePrimaryDimension.drive([weak](const double& dimension) {
        if (const auto state = weak.lock()) state->primaryDimension = dimension;
    }));
}

void TimelineDataSource::connectBatchCreateTaskPreviewObservable(
    const platform::rx::Observable<std::vector<DateRangeHolder>>& previews)
{
    const std::weak_ptr<State> weak = m_state;
    m_disposeBag.insert(previews.subscribe([weak](const std::vector<DateRangeHolder>& spans) {
        const auto state = weak.lock();
        if (!state || !state->owner) return;
        state->planned = spans;
        state->owner->update();
    }));
}

void TimelineDataSource::update()
{
    State& s = *m_state;
    if (!s.dateRange) return;
    const int generation = ++s.generation; // results of earlier inputs are dropped
    const DateRangeHolder range = *s.dateRange;
    if (!(s.timelineIsActive && s.layoutSupportsTimeline)) {
        // Not shown: nothing is computed, but the relay still tells whether the range
        // has anything a timeline would show.
        const bool hasActivities =
            s.appActivities.hasElementsOverlapping(range) || s.taskActivities.hasElementsOverlapping(range);
        std::optional<CompleteTimeline> light;
        if (hasActivities) light = CompleteTimeline{range, s.orientation, {}, true};
        if (m_completeTimeline.value() != light) m_completeTimeline.accept(light);
        return;
    }
    Snapshot snapshot{range,
                      {},
                      {},
                      {},
                      s.integrationsAreAvailable ? s.integrationEvents : std::vector<IntegrationEvent>{},
                      s.planned,
                      s.orientation,
                      s.tasksAreAvailable,
                      s.calendarsAreAvailable,
                      s.integrationsAreAvailable,
                      s.searchQuery,
                      s.filter,
                      s.projects,
                      s.widthRecommendation};
    const std::shared_ptr<const CalendarEventSource> calendars =
        s.calendarsAreAvailable ? s.inputs.calendarEventSource : nullptr;
    const std::weak_ptr<State> weak = m_state;
    auto work = [weak, generation, range, snapshot = std::move(snapshot), calendars, apps = s.appActivities,
                 tasks = s.taskActivities]() mutable {
        // Only the range's part of the holders, taken off the main thread.
        for (const AppActivityWithStrings& a : apps.elementsOverlapping(range))
            snapshot.appActivities.push_back(a.activity);
        snapshot.taskActivities = tasks.elementsOverlapping(range);
        if (calendars && calendars->isAvailable())
            snapshot.calendarEvents = calendars->events(snapshot.dateRange);
        else
            snapshot.calendarsAreAvailable = false;
        CompleteTimeline timeline = build(snapshot);
        std::vector<AppActivity> merged;
        for (const AppActivity& a : snapshot.appActivities)
            if (overlaps({a.startDate, a.endDate}, snapshot.dateRange)) merged.push_back(a);
        std::stable_sort(merged.begin(), merged.end(), [](const AppActivity& a, const AppActivity& b) {
            return a.startDate < b.startDate;
        });
        platform::DispatchQueue::main().async(
            [weak, generation, timeline = std::move(timeline), merged = std::move(merged)]() mutable {
                const auto state = weak.lock();
                if (state && state->owner)
                    state->owner->deliver(generation, std::move(timeline), std::move(merged));
            });
    };
    if (s.inputs.queueForLongRunningTasks)
        s.inputs.queueForLongRunningTasks->addOperation(std::move(work));
    else
        work();
}

void TimelineDataSource::deliver(int generation, CompleteTimeline timeline, std::vector<AppActivity> merged)
{
    if (generation != m_state->generation) return;
    m_state->merged = std::move(merged);
    m_completeTimeline.accept(std::move(timeline));
}

TimelineDataSource::CompleteTimeline TimelineDataSource::build(const Snapshot& snapshot)
{
    const DateRangeHolder& range = snapshot.dateRange;
    // Dimmed: what the lists leave out.
    const ActivityListViewModel::SearchQuery search(snapshot.searchQuery);
    std::optional<ActivityPredicate::Evaluator> filter, projects;
    if (snapshot.filter) filter.emplace(*snapshot.filter);
    if (snapshot.projects) projects.emplace(*snapshot.projects);
    const auto dimmedEntry = [&](const TaskActivity& task) {
        return !search.matches(task) || (filter && !filter->matches(task)) ||
               (projects && !projects->matches(task));
    };
    const auto dimmedActivity = [&](const AppActivity& activity) {
        ZelmorDatabase::FoldedTexts folded;
        return !search.matches(activity) || (filter && !filter->matches(activity, folded)) ||
               (projects && !projects->matches(activity, folded));
    };
    std::vector<Timeline> timelines;
    if (snapshot.tasksAreAvailable) {
        Timeline tasks{TimelineKind::taskActivities, {}, {}};
        for (const TaskActivity& task : snapshot.taskActivities) {
            const DateRangeHolder span = spanOf(task, task.endDate.value_or(range.endDate));
            if (task.deletedAt || !overlaps(span, range)) continue;
            const QString title = task.title.value_or(QString());
            tasks.elements.push_back({TimelineElement::Kind::taskActivity, task.id, span, title,
                                      task.projectID, 0, dimmedEntry(task)});
        }
        for (const DateRangeHolder& planned : snapshot.plannedTaskActivities)
            if (overlaps(planned, range))
                tasks.elements.push_back({TimelineElement::Kind::plannedTaskActivity, 0, planned, QString(),
                                          std::nullopt, 0, false});
        timelines.push_back(std::move(tasks));
    }
    Timeline apps{TimelineKind::appActivities, {}, {}};
    for (const AppActivity& activity : snapshot.appActivities) {
        const DateRangeHolder span{activity.startDate, activity.endDate};
        if (!overlaps(span, range)) continue;
        const QString title =
            activity.windowTitle.value_or(activity.applicationName.value_or(activity.bundleIdentifier));
        apps.elements.push_back({TimelineElement::Kind::appActivity, activity.id, span, title,
                                 activity.projectID, 0, dimmedActivity(activity)});
    }
    timelines.push_back(std::move(apps));
    if (snapshot.calendarsAreAvailable && !snapshot.calendarEvents.empty()) {
        Timeline calendar{TimelineKind::calendarEvents, {}, {}};
        int64_t index = 0;
        for (const CalendarEvent& event : snapshot.calendarEvents)
            if (overlaps(event.span, range))
                calendar.elements.push_back({TimelineElement::Kind::calendarEvent, index++, event.span,
                                             event.title, std::nullopt, 0, false});
        if (!calendar.elements.empty()) timelines.push_back(std::move(calendar));
    }
    if (snapshot.integrationsAreAvailable && !snapshot.integrationEvents.empty()) {
        Timeline integrations{TimelineKind::integrationEvents, {}, {}};
        for (const IntegrationEvent& event : snapshot.integrationEvents)
            if (overlaps(event.span, range))
                integrations.elements.push_back({TimelineElement::Kind::integrationEvent, event.integrationID,
                                                 event.span, event.title, std::nullopt, 0, false});
        if (!integrations.elements.empty()) timelines.push_back(std::move(integrations));
    }

    int totalRows = 0;
    std::vector<int> rows;
    for (Timeline& timeline : timelines) {
        rows.push_back(assignRows(timeline.elements));
        totalRows += rows.back();
    }
    double extent = kHorizontalRowExtent;
    if (snapshot.orientation == Orientation::vertical) {
        // Rows share the smaller recommended width, none narrower than the minimum.
        const double margins = double(timelines.size()) * 2 * kMargin + std::max(0, totalRows - 1) * kSpacing;
        extent = std::max(kVerticalMinimumRowExtent,
                          std::floor((snapshot.widthRecommendation.min - margins) / std::max(1, totalRows)));
    }
    for (size_t i = 0; i < timelines.size(); ++i)
        timelines[i].dimensions = {rows[i], extent, kMargin, kSpacing};
    return {range, snapshot.orientation, std::move(timelines), false};
}

int TimelineDataSource::numberOfTimelines() const
{
    const auto& complete = m_completeTimeline.value();
    return complete ? int(complete->timelines.size()) : 0;
}

const TimelineDataSource::Timeline* TimelineDataSource::timelineAtIndex(int index) const
{
    const auto& complete = m_completeTimeline.value();
    if (!complete || index < 0 || index >= int(complete->timelines.size())) return nullptr;
    return &complete->timelines[size_t(index)];
}

TimelineDataSource::DimensionConfiguration
TimelineDataSource::dimensionConfigurationForTimelineAtIndex(int index) const
{
    if (const Timeline* timeline = timelineAtIndex(index)) return timeline->dimensions;
    return {1, kHorizontalRowExtent, kMargin, kSpacing};
}

std::vector<AppActivity> TimelineDataSource::allAppActivitiesMergedTimeline() const
{
    const auto& complete = m_completeTimeline.value();
    if (!complete || complete->isLight) return {};
    return m_state->merged;
}

double TimelineDataSource::maximumDistanceForClosestItem() const
{
    const State& s = *m_state;
    if (!s.dateRange || !(s.primaryDimension > 0)) return 0;
    return kPickDistanceInPoints * s.dateRange->duration() / s.primaryDimension;
}

} // namespace ZelmorUI
