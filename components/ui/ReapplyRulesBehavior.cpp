#include "components/ui/ReapplyRulesBehavior.h"

#include "components/database/PotentiallyMutableDatabase.h"

#include "platform/foundation/OperationQueue.h"

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;

struct ReapplyRulesBehavior::State {
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    platform::OperationQueue* queue = nullptr;
    std::optional<DateRangeHolder> range;
};

ReapplyRulesBehavior::ReapplyRulesBehavior(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    platform::rx::Observable<FilteredTimelineHolder<ZelmorDatabase::AppActivityWithStrings>>
        filteredAppActivitiesByTime,
    platform::OperationQueue* applyOn)
    : m_state(std::make_shared<State>())
{
    m_state->db = std::move(db);
    m_state->queue = applyOn;
    State* state = m_state.get();
    m_disposeBag.insert(filteredAppActivitiesByTime.subscribe(
        [state](const FilteredTimelineHolder<ZelmorDatabase::AppActivityWithStrings>& activities) {
            const auto* shown = activities.effective();
            state->range = shown ? shown->dateRange() : std::nullopt;
        }));
    m_disposeBag.insert(
        m_trigger.asObservable().subscribe([this](const platform::rx::Unit&) { reapply(std::nullopt); }));
    m_disposeBag.insert(m_projectIDs.asObservable().subscribe([this](const std::set<int64_t>& projects) {
        if (!projects.empty()) reapply(projects);
    }));
}

ReapplyRulesBehavior::~ReapplyRulesBehavior()
{
    m_disposeBag.dispose();
}

std::optional<DateRangeHolder> ReapplyRulesBehavior::currentRange() const
{
    return m_state->range;
}

void ReapplyRulesBehavior::reapply(std::optional<std::set<int64_t>> projects)
{
    if (!m_state->range) return;
    auto work = [db = m_state->db, range = *m_state->range, projects = std::move(projects)] {
        db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& mutator) {
            mutator.reapplyRules(range, projects);
        });
    };
    if (m_state->queue)
        m_state->queue->addOperation(std::move(work));
    else
        work();
}

} // namespace ZelmorUI
