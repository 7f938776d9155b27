#include "components/ui/FlatActivityHolder.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityPasteboard.h"
#include "components/ui/ActivityTextParts.h"
#include "components/ui/ActiveComputation.h"

#include "platform/ui/Pasteboard.h"

#include <QHash>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::AppActivityWithStrings;
using NodeType = FlatAppActivityGroupingModeNodeType;

struct FlatActivityHolder::State {
    FlatActivityHolder* owner = nullptr;
    FlatAppActivityGroupingMode mode = FlatAppActivityGroupingMode::application;
    std::shared_ptr<const std::vector<AppActivityWithStrings>> activities;
    double durationThreshold = 0;
    SortingBlock sortingBlock;
    std::unique_ptr<ActiveComputation> computation;
};

FlatActivityHolder::FlatActivityHolder() : m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

FlatActivityHolder::~FlatActivityHolder()
{
    m_state->owner = nullptr;
}

void FlatActivityHolder::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> /*db*/,
                                 FlatAppActivityGroupingMode mode,
                                 platform::rx::Observable<std::vector<AppActivityWithStrings>> activities,
                                 platform::rx::Observable<double> durationThreshold,
                                 platform::rx::Observable<bool> active, SortingBlock sortingBlock,
                                 platform::OperationQueue* queueForLongRunningTasks)
{
    State& state = *m_state;
    state.mode = mode;
    state.sortingBlock = std::move(sortingBlock);
    const std::weak_ptr<State> weak = m_state;
    state.computation = std::make_unique<ActiveComputation>(queueForLongRunningTasks, [weak]() {
        std::optional<ActiveComputation::Work> work;
        const auto s = weak.lock();
        if (!s || !s->activities) return work;
        // The keywords are read where they are kept: on the main thread, for each list.
        QStringList ignored;
        if (s->mode == FlatAppActivityGroupingMode::keyword)
            ignored = ZelmorLegacy::MainAppPreferences::sharedInstance().ignoredAppActivityKeywords();
        Snapshot snapshot{s->mode, s->activities, s->durationThreshold, ignored, s->sortingBlock};
        work = [weak, snapshot = std::move(snapshot)]() -> std::function<void()> {
            ActivityList list = build(snapshot);
            return [weak, list = std::move(list)]() {
                if (const auto s = weak.lock(); s && s->owner) s->owner->setList(list);
            };
        };
        return work;
    });
    state.computation->setHeld(true);
    m_disposeBag.insert(activities.subscribe([weak](const std::vector<AppActivityWithStrings>& rows) {
        const auto s = weak.lock();
        if (!s) return;
        s->activities = std::make_shared<const std::vector<AppActivityWithStrings>>(rows);
        s->computation->invalidate();
    }));
    m_disposeBag.insert(durationThreshold.subscribe([weak](const double& threshold) {
        const auto s = weak.lock();
        if (!s) return;
        s->durationThreshold = threshold;
        s->computation->invalidate();
    }));
    m_disposeBag.insert(active.subscribe([weak](const bool& isActive) {
        if (const auto s = weak.lock()) s->computation->setActive(isActive);
    }));
    state.computation->setHeld(false);
}

void FlatActivityHolder::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> /*db*/,
                                 platform::rx::Observable<std::optional<ActivityList>> activityList)
{
    const std::weak_ptr<State> weak = m_state;
    m_disposeBag.insert(activityList.subscribe([weak](const std::optional<ActivityList>& list) {
        if (const auto s = weak.lock(); s && s->owner) s->owner->setList(list);
    }));
}

int FlatActivityHolder::numberOfChildren(Item item) const
{
    return int(children(item).size());
}

const std::vector<ActivityHolder::Item>& FlatActivityHolder::children(Item item) const
{
    return item ? noItems() : m_rows;
}

bool FlatActivityHolder::writeItems(const std::vector<Item>& items,
                                    platform::ui::Pasteboard& pasteboard) const
{
    return ActivityPasteboard::writeItems(items, pasteboard);
}

std::optional<QStringList> FlatActivityHolder::visibleColumns() const
{
    return m_data.value() ? m_data.value()->visibleColumns : std::nullopt;
}

void FlatActivityHolder::setList(std::optional<ActivityList> list)
{
    // The rows change before anyone hears of the new list.
    m_rows.clear();
    if (list)
        for (const auto& item : list->items)
            m_rows.push_back(item.get());
    m_data.accept(list);
}

namespace {

struct GroupBuilder {
    NodeType type;
    std::vector<ActivityWrapper> activities;
    std::vector<ZelmorDatabase::DateRangeHolder> spans;
    double duration = 0;
};

} // namespace

FlatActivityHolder::ActivityList FlatActivityHolder::build(const Snapshot& snapshot)
{
    std::vector<GroupBuilder> groups;
    QHash<std::pair<int, QString>, size_t> indexOf;
    const auto addTo = [&](NodeType type, const AppActivityWithStrings& app) {
        const auto key = std::make_pair(int(type.kind), type.value);
        auto found = indexOf.find(key);
        if (found == indexOf.end()) {
            found = indexOf.insert(key, groups.size());
            groups.push_back({std::move(type), {}, {}, 0});
        }
        GroupBuilder& group = groups[*found];
        group.activities.emplace_back(ActivityWrapper::AppActivityPointer(snapshot.activities, &app));
        group.spans.push_back({app.activity.startDate, app.activity.endDate});
        group.duration += app.activity.duration();
    };
    using Kind = NodeType::Kind;
    if (snapshot.activities) {
        for (const AppActivityWithStrings& app : *snapshot.activities) {
            const ZelmorDatabase::AppActivity& activity = app.activity;
            if (!(activity.duration() > 0) || activity.duration() < snapshot.durationThreshold) continue;
            switch (snapshot.mode) {
            case FlatAppActivityGroupingMode::application:
                addTo({Kind::application, activity.bundleIdentifier, app.application, app.applicationTitle()},
                      app);
                break;
            case FlatAppActivityGroupingMode::title:
                // Private windows show as one row, without their titles.
                if (activity.isPrivate)
                    addTo({Kind::privateActivities, {}, std::nullopt, {}}, app);
                else if (const auto title = titleOf(activity))
                    addTo({Kind::title, *title, std::nullopt, {}}, app);
                break;
            case FlatAppActivityGroupingMode::keyword:
                if (const auto title = titleOf(activity))
                    for (const QString& keyword : keywordsOf(*title, snapshot.ignoredKeywords))
                        addTo({Kind::keyword, keyword, std::nullopt, {}}, app);
                break;
            case FlatAppActivityGroupingMode::location:
                if (const auto location = locationOf(activity))
                    addTo({Kind::location, *location, std::nullopt, {}}, app);
                break;
            }
        }
    }
    std::vector<std::shared_ptr<const FlatAppActivityGroup>> rows;
    rows.reserve(groups.size());
    for (GroupBuilder& group : groups)
        rows.push_back(std::make_shared<const FlatAppActivityGroup>(
            std::move(group.type), std::move(group.activities), std::move(group.spans), group.duration));
    // A stable sort: a block that never answers "same" only orders what it tells apart.
    if (snapshot.sortingBlock)
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const auto& a, const auto& b) { return snapshot.sortingBlock(*a, *b); });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a->duration() > b->duration(); });
    ActivityList list;
    list.items.assign(rows.begin(), rows.end());
    return list;
}

} // namespace ZelmorUI
