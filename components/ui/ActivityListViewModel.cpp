#include "components/ui/ActivityListViewModel.h"

#include "components/ui/LatestComputation.h"

namespace ZelmorUI {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::Application;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::FoldedTexts;
using ZelmorDatabase::Predicate;
using ZelmorDatabase::TaskActivity;

// --- Search ---

ActivityListViewModel::SearchQuery::SearchQuery(const std::optional<QString>& text)
{
    const QString trimmed = text ? text->trimmed() : QString();
    if (trimmed.isEmpty()) return;
    // A comparison of the store's rules with "contains" takes the text as it is.
    const Predicate::Options options{true, true};
    m_compiled = std::make_shared<const ZelmorDatabase::CompiledPredicate>(Predicate::anyOf(
        {Predicate::comparison(Predicate::Field::application, Predicate::Operator::contains, trimmed,
                               options),
         Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains, trimmed, options),
         Predicate::comparison(Predicate::Field::pathOrURL, Predicate::Operator::contains, trimmed,
                               options)}));
    FoldedTexts folded;
    m_folded = folded.of(trimmed);
}

bool ActivityListViewModel::SearchQuery::matches(const AppActivity& activity,
                                                 const Application* application) const
{
    if (!m_compiled) return true;
    FoldedTexts folded;
    if (m_compiled->evaluate(activity, folded)) return true;
    return application && application->name &&
           folded.of(*application->name).contains(m_folded, Qt::CaseInsensitive);
}

bool ActivityListViewModel::SearchQuery::matches(const AppActivityWithStrings& activity) const
{
    return matches(activity.activity, activity.application ? &*activity.application : nullptr);
}

bool ActivityListViewModel::SearchQuery::matches(const TaskActivity& entry) const
{
    if (!m_compiled) return true;
    FoldedTexts folded;
    for (const std::optional<QString>* text : {&entry.title, &entry.notes})
        if (*text && folded.of(**text).contains(m_folded, Qt::CaseInsensitive)) return true;
    return false;
}

// --- Narrowing ---

ActivityListViewModel::AppActivities ActivityListViewModel::filter(const AppActivities& activities,
                                                                   const Criteria& criteria)
{
    const SearchQuery search(criteria.searchQuery);
    if (search.isEmpty() && !criteria.filter && !criteria.projects) return activities;
    std::optional<ActivityPredicate::Evaluator> filterEvaluator, projectEvaluator;
    if (criteria.filter) filterEvaluator.emplace(*criteria.filter);
    if (criteria.projects) projectEvaluator.emplace(*criteria.projects);
    std::vector<AppActivityWithStrings> kept;
    for (const AppActivityWithStrings& a : activities) {
        const Application* application = a.application ? &*a.application : nullptr;
        if (criteria.applications && a.activity.applicationID)
            if (const Application* row =
                    criteria.applications->application(int32_t(*a.activity.applicationID)))
                application = row;
        if (!search.matches(a.activity, application)) continue;
        FoldedTexts folded;
        if (filterEvaluator && !filterEvaluator->matches(a.activity, folded)) continue;
        if (projectEvaluator && !projectEvaluator->matches(a.activity, folded)) continue;
        kept.push_back(a);
    }
    return AppActivities(std::move(kept), activities.dateRange());
}

ActivityListViewModel::TaskActivities ActivityListViewModel::filter(const TaskActivities& entries,
                                                                    const Criteria& criteria)
{
    if (!filterAllowsTaskActivities(criteria)) return TaskActivities({}, entries.dateRange());
    const SearchQuery search(criteria.searchQuery);
    if (search.isEmpty() && !criteria.projects) return entries;
    std::optional<ActivityPredicate::Evaluator> projectEvaluator;
    if (criteria.projects) projectEvaluator.emplace(*criteria.projects);
    std::vector<TaskActivity> kept;
    for (const TaskActivity& entry : entries)
        if (search.matches(entry) && (!projectEvaluator || projectEvaluator->matches(entry)))
            kept.push_back(entry);
    return TaskActivities(std::move(kept), entries.dateRange());
}

bool ActivityListViewModel::filterAllowsTaskActivities(const Criteria& criteria)
{
    return !criteria.filter || criteria.filter->allowsTaskActivities();
}

// --- Streams ---

struct ActivityListViewModel::State {
    struct Narrowed {
        std::optional<AppActivities> apps;
        std::optional<TaskActivities> tasks;
        bool allowsTasks = true;
    };
    struct Result {
        Narrowed first;
        std::optional<DateRangeHolder> timeFilter;
        std::optional<AppActivities> secondApps;
        std::optional<TaskActivities> secondTasks;
    };

    bool prepared = false;
    std::optional<AppActivities> apps;
    std::optional<TaskActivities> tasks;
    Criteria criteria;
    std::optional<DateRangeHolder> timeFilter;
    // The narrowed lists before the time filter, and whether they lag their inputs.
    std::optional<Narrowed> narrowed;
    bool narrowedIsStale = true;
    LatestComputation computation;

    platform::rx::BehaviorRelay<std::optional<FilteredAppActivities>> filteredApps{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<FilteredTaskActivities>> filteredTasks{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<bool>> allowsTasks{std::nullopt};

    void inputsChanged()
    {
        narrowedIsStale = true;
        update();
    }

    void update()
    {
        if (!apps || !tasks) return;
        const std::optional<DateRangeHolder> span = timeFilter;
        if (!narrowedIsStale && narrowed) {
            // Only the span changed: the narrowed lists stay.
            computation.run([first = *narrowed, span] { return narrowByTime(first, span); },
                            [this](Result result) { deliver(std::move(result)); });
            return;
        }
        computation.run(
            [apps = *apps, tasks = *tasks, criteria = criteria, span] {
                Narrowed first{ActivityListViewModel::filter(apps, criteria),
                               ActivityListViewModel::filter(tasks, criteria),
                               ActivityListViewModel::filterAllowsTaskActivities(criteria)};
                return narrowByTime(first, span);
            },
            [this](Result result) {
                narrowedIsStale = false;
                deliver(std::move(result));
            });
    }

    static Result narrowByTime(const Narrowed& first, const std::optional<DateRangeHolder>& span)
    {
        Result result{first, span, std::nullopt, std::nullopt};
        if (span) {
            result.secondApps = first.apps->overlapping(*span);
            result.secondTasks = first.tasks->overlapping(*span);
        }
        return result;
    }

    void deliver(Result result)
    {
        narrowed = result.first;
        // A result computed for an older span is already replaced by a newer run.
        filteredApps.accept(FilteredAppActivities{result.first.apps, result.secondApps});
        filteredTasks.accept(FilteredTaskActivities{result.first.tasks, result.secondTasks});
        if (allowsTasks.value() != result.first.allowsTasks) allowsTasks.accept(result.first.allowsTasks);
    }
};

ActivityListViewModel::ActivityListViewModel() : m_state(std::make_shared<State>()) {}

ActivityListViewModel::~ActivityListViewModel()
{
    m_disposeBag.dispose();
    m_state->computation.cancel();
}

void ActivityListViewModel::prepare(
    platform::rx::Driver<AppActivities> normalAppActivities,
    platform::rx::Driver<TaskActivities> normalTaskActivities,
    platform::rx::Driver<std::shared_ptr<const ZelmorDatabase::ApplicationsHolder>> applications,
    platform::rx::Driver<std::optional<QString>> searchQuery,
    platform::rx::Driver<std::optional<ActivityPredicate>> predicateForSelectedFilters,
    platform::rx::Driver<std::optional<ActivityPredicate>> predicateForSelectedProjects,
    platform::OperationQueue* queueForLongRunningTasks)
{
    State* state = m_state.get();
    state->prepared = true;
    state->computation.setQueue(queueForLongRunningTasks);
    // Subscriptions end with the bag, before the state goes.
    m_disposeBag.insert(applications.drive([state](const auto& holder) {
        state->criteria.applications = holder;
        state->inputsChanged();
    }));
    m_disposeBag.insert(
        searchQuery.distinctUntilChanged().drive([state](const std::optional<QString>& query) {
            state->criteria.searchQuery = query;
            state->inputsChanged();
        }));
    m_disposeBag.insert(predicateForSelectedFilters.distinctUntilChanged().drive(
        [state](const std::optional<ActivityPredicate>& p) {
            state->criteria.filter = p;
            state->inputsChanged();
        }));
    m_disposeBag.insert(predicateForSelectedProjects.distinctUntilChanged().drive(
        [state](const std::optional<ActivityPredicate>& p) {
            state->criteria.projects = p;
            state->inputsChanged();
        }));
    m_disposeBag.insert(normalTaskActivities.drive([state](const TaskActivities& tasks) {
        state->tasks = tasks;
        state->inputsChanged();
    }));
    m_disposeBag.insert(normalAppActivities.drive([state](const AppActivities& apps) {
        state->apps = apps;
        state->inputsChanged();
    }));
}

void ActivityListViewModel::prepareTimeFilter(platform::rx::Driver<std::optional<DateRangeHolder>> timeFilter,
                                              platform::OperationQueue* queueForLongRunningTasks)
{
    State* state = m_state.get();
    if (!state->prepared) state->computation.setQueue(queueForLongRunningTasks);
    m_disposeBag.insert(
        timeFilter.distinctUntilChanged().drive([state](const std::optional<DateRangeHolder>& span) {
            state->timeFilter = span;
            state->update();
        }));
}

bool ActivityListViewModel::isPrepared() const
{
    return m_state->prepared;
}

platform::rx::Observable<ActivityListViewModel::FilteredAppActivities>
ActivityListViewModel::filteredAppActivities() const
{
    return m_state->filteredApps.asObservable().compactMap();
}

platform::rx::Observable<ActivityListViewModel::FilteredTaskActivities>
ActivityListViewModel::filteredTaskActivities() const
{
    return m_state->filteredTasks.asObservable().compactMap();
}

platform::rx::Observable<bool> ActivityListViewModel::filterAllowsTaskActivities() const
{
    return m_state->allowsTasks.asObservable().compactMap();
}

} // namespace ZelmorUI
