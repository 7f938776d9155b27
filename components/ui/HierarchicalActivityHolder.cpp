#include "components/ui/HierarchicalActivityHolder.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/ActivityPasteboard.h"
#include "components/database/ReferenceDate.h"
#include "components/database/StoreRelays.h"
#include "components/ui/HierarchyBuilder.h"
#include "components/ui/ActiveComputation.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Pasteboard.h"

#include <QSet>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::CombinedProjectsHolder;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::TaskActivity;

struct HierarchicalActivityHolder::State {
    HierarchicalActivityHolder* owner = nullptr;
    std::optional<DateRangeHolder> dateRange;
    Rows<AppActivityWithStrings> appActivities;
    Rows<TaskActivity> taskActivities;
    Rows<TaskActivity> unfilteredTaskActivities = std::make_shared<const std::vector<TaskActivity>>();
    std::vector<int64_t> selectedProjects;
    std::shared_ptr<const HierarchicalGroupingMode> groupingMode;
    double durationThreshold = 0;
    HierarchySortDescriptor sortDescriptor;
    std::shared_ptr<const CombinedProjectsHolder> projects;
    platform::rx::Disposable modeSettings;
    std::unique_ptr<ActiveComputation> computation;
};

HierarchicalActivityHolder::HierarchicalActivityHolder() : m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

HierarchicalActivityHolder::~HierarchicalActivityHolder()
{
    m_state->modeSettings.dispose();
    m_state->owner = nullptr;
}

void HierarchicalActivityHolder::prepare(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    platform::rx::Observable<DateRangeHolder> dateRange,
    platform::rx::Observable<std::vector<AppActivityWithStrings>> filteredAppActivities,
    platform::rx::Observable<std::vector<TaskActivity>> filteredTaskActivities,
    platform::rx::Observable<std::vector<TaskActivity>> unfilteredTaskActivities,
    platform::rx::Observable<std::vector<int64_t>> selectedProjects,
    platform::rx::Observable<std::shared_ptr<const HierarchicalGroupingMode>> groupingMode,
    platform::rx::Observable<double> durationThreshold,
    platform::rx::Observable<HierarchySortDescriptor> sortDescriptor, platform::rx::Observable<bool> active,
    platform::OperationQueue* queueForLongRunningTasks)
{
    State& state = *m_state;
    const std::weak_ptr<State> weak = m_state;
    state.computation = std::make_unique<ActiveComputation>(queueForLongRunningTasks, [weak]() {
        std::optional<ActiveComputation::Work> work;
        const auto s = weak.lock();
        if (!s || !s->dateRange || !s->appActivities || !s->taskActivities || !s->groupingMode) return work;
        Snapshot snapshot{*s->dateRange,
                          s->appActivities,
                          s->taskActivities,
                          s->unfilteredTaskActivities,
                          s->selectedProjects,
                          s->projects,
                          s->groupingMode,
                          s->durationThreshold,
                          s->sortDescriptor,
                          ZelmorDatabase::referenceSecondsFromDateTime(platform::Clock::current().now())};
        work = [weak, snapshot = std::move(snapshot)]() -> std::function<void()> {
            std::shared_ptr<const ActivityListHierarchyNode> root = build(snapshot);
            const bool expandAll = recommendsExpandingAll(*root);
            Output output{snapshot.dateRange, snapshot.groupingMode, std::move(root)};
            return [weak, output = std::move(output), expandAll]() {
                if (const auto s = weak.lock(); s && s->owner) s->owner->deliver(output, expandAll);
            };
        };
        return work;
    });
    state.computation->setHeld(true);

    // Each input replaces its part of the state and asks for a new tree.
    const auto on = [weak](auto apply) {
        return [weak, apply](const auto& value) {
            const auto s = weak.lock();
            if (!s || !s->computation) return;
            apply(*s, value);
            s->computation->invalidate();
        };
    };
    m_disposeBag.insert(dateRange.subscribe(on([](State& s, const DateRangeHolder& v) { s.dateRange = v; })));
    m_disposeBag.insert(
        filteredAppActivities.subscribe(on([](State& s, const std::vector<AppActivityWithStrings>& v) {
            s.appActivities = std::make_shared<const std::vector<AppActivityWithStrings>>(v);
        })));
    m_disposeBag.insert(filteredTaskActivities.subscribe(on([](State& s, const std::vector<TaskActivity>& v) {
        s.taskActivities = std::make_shared<const std::vector<TaskActivity>>(v);
    })));
    m_disposeBag.insert(
        unfilteredTaskActivities.subscribe(on([](State& s, const std::vector<TaskActivity>& v) {
            s.unfilteredTaskActivities = std::make_shared<const std::vector<TaskActivity>>(v);
        })));
    m_disposeBag.insert(selectedProjects.subscribe(
        on([](State& s, const std::vector<int64_t>& v) { s.selectedProjects = v; })));
    m_disposeBag.insert(
        durationThreshold.subscribe(on([](State& s, const double& v) { s.durationThreshold = v; })));
    m_disposeBag.insert(sortDescriptor.subscribe(
        on([](State& s, const HierarchySortDescriptor& v) { s.sortDescriptor = v; })));
    m_disposeBag.insert(groupingMode.subscribe(
        on([weak](State& s, const std::shared_ptr<const HierarchicalGroupingMode>& mode) {
            s.groupingMode = mode;
            s.modeSettings.dispose();
            // A mode whose settings change makes its trees out of date.
            if (mode)
                s.modeSettings = mode->settingsChanged().subscribe([weak](const platform::rx::Unit&) {
                    if (const auto locked = weak.lock(); locked && locked->computation)
                        locked->computation->invalidate();
                });
        })));
    if (db)
        m_disposeBag.insert(db->relays().combinedProjectsHolder().asObservable().subscribe(
            on([](State& s, const std::shared_ptr<const CombinedProjectsHolder>& v) { s.projects = v; })));
    m_disposeBag.insert(active.subscribe([weak](const bool& isActive) {
        if (const auto s = weak.lock(); s && s->computation) s->computation->setActive(isActive);
    }));
    state.computation->setHeld(false);
}

void HierarchicalActivityHolder::deliver(Output output, bool expandAll)
{
    std::optional<Output> previous = m_output.value();
    m_output.accept(std::move(output));
    // A year's tree takes a while to free: not on the main thread.
    if (previous && previous->root)
        platform::DispatchQueue::global().async([root = std::move(previous->root)]() mutable { root.reset(); });
    if (m_expandAllRecommended.value() != expandAll) m_expandAllRecommended.accept(expandAll);
    m_dataDidChange.onNext();
}

const ActivityListHierarchyNode* HierarchicalActivityHolder::root() const
{
    return m_output.value() ? m_output.value()->root.get() : nullptr;
}

int HierarchicalActivityHolder::numberOfChildren(Item item) const
{
    return int(children(item).size());
}

const std::vector<ActivityHolder::Item>& HierarchicalActivityHolder::children(Item item) const
{
    if (!item) {
        const ActivityListHierarchyNode* tree = root();
        return tree ? tree->childItems() : noItems();
    }
    const auto* node = dynamic_cast<const ActivityListHierarchyNode*>(item);
    return node ? node->childItems() : noItems();
}

bool HierarchicalActivityHolder::isItemExpandable(Item item) const
{
    return numberOfChildren(item) > 0;
}

bool HierarchicalActivityHolder::writeItems(const std::vector<Item>& items,
                                            platform::ui::Pasteboard& pasteboard) const
{
    return ActivityPasteboard::writeItems(items, pasteboard);
}

namespace {

// The selected projects and all their sub-projects.
QSet<int64_t> projectsWithDescendants(const std::vector<int64_t>& selected,
                                      const CombinedProjectsHolder* projects)
{
    QSet<int64_t> result;
    std::vector<const ZelmorDatabase::ProjectWrapper*> pending;
    for (const int64_t id : selected) {
        result.insert(id);
        if (projects)
            if (const auto* wrapper = projects->projectsByID().value(id, nullptr)) pending.push_back(wrapper);
    }
    while (!pending.empty()) {
        const auto* wrapper = pending.back();
        pending.pop_back();
        for (const auto* child : wrapper->children) {
            if (child->backingEntity && !result.contains(child->backingEntity->id)) {
                result.insert(child->backingEntity->id);
                pending.push_back(child);
            }
        }
    }
    return result;
}

} // namespace

std::shared_ptr<ActivityListHierarchyNode> HierarchicalActivityHolder::build(const Snapshot& snapshot)
{
    HierarchyInput input;
    input.dateRange = snapshot.dateRange;
    input.projects = snapshot.projects;
    input.now = snapshot.now;
    input.timeZone = snapshot.timeZone;
    input.appStorage = snapshot.appActivities;
    input.taskStorage = snapshot.taskActivities;
    const QSet<int64_t> allowed = projectsWithDescendants(snapshot.selectedProjects, snapshot.projects.get());
    const auto inSelection = [&](const std::optional<int64_t>& projectID) {
        return snapshot.selectedProjects.empty() || (projectID && allowed.contains(*projectID));
    };
    if (snapshot.appActivities) {
        input.appActivities.reserve(snapshot.appActivities->size());
        for (const AppActivityWithStrings& activity : *snapshot.appActivities)
            if (!(activity.activity.duration() < snapshot.durationThreshold) &&
                inSelection(activity.activity.projectID))
                input.appActivities.push_back(&activity);
    }
    const auto entries = [&](const Rows<TaskActivity>& rows, std::vector<const TaskActivity*>& into) {
        if (!rows) return;
        for (const TaskActivity& entry : *rows)
            if (!entry.isDeleted() && inSelection(entry.projectID)) into.push_back(&entry);
        std::stable_sort(into.begin(), into.end(), [](const TaskActivity* a, const TaskActivity* b) {
            return a->startDate < b->startDate;
        });
    };
    entries(snapshot.taskActivities, input.taskActivities);
    entries(snapshot.unfilteredTaskActivities, input.unfilteredTaskActivities);
    // The store's readers deliver them in order already.
    const auto byStart = [](const AppActivityWithStrings* a, const AppActivityWithStrings* b) {
        return a->activity.startDate < b->activity.startDate;
    };
    if (!std::is_sorted(input.appActivities.begin(), input.appActivities.end(), byStart))
        std::stable_sort(input.appActivities.begin(), input.appActivities.end(), byStart);

    HierarchyBuilder builder(input);
    if (snapshot.groupingMode) snapshot.groupingMode->build(input, builder);
    return builder.finish(snapshot.sortDescriptor,
                          snapshot.groupingMode && snapshot.groupingMode->absorbsSingleElementChildren());
}

bool HierarchicalActivityHolder::recommendsExpandingAll(const ActivityListHierarchyNode& root)
{
    constexpr size_t kMaximumRows = 15;
    size_t rows = root.children().size();
    for (const auto& child : root.children())
        rows += child->children().size();
    return rows <= kMaximumRows && !root.children().empty();
}

std::optional<double> totalDurationOfChildren(const std::optional<HierarchicalActivityHolder::Output>& output)
{
    if (!output || !output->root) return std::nullopt;
    double total = 0;
    for (const auto& child : output->root->children())
        total += child->duration();
    return total;
}

} // namespace ZelmorUI
