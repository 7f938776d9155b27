#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/ui/FilteredTimelineHolder.h"

#include "platform/rx/Rx.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace platform {
class OperationQueue;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// Applies the project rules again to the activities the lists show: for all
// projects when `trigger` gets a value, for some when `projectIDs` gets a set
// (only activities that belong, or would come to belong, to one of them change).
// The user's own assignments stay. Works on the range of the latest shown
// activities (the span selected on the timeline when there is one), writing on the
// queue; a failed write is presented by the store.
class ReapplyRulesBehavior {
public:
    ReapplyRulesBehavior(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
        platform::rx::Observable<FilteredTimelineHolder<ZelmorDatabase::AppActivityWithStrings>>
            filteredAppActivitiesByTime,
        platform::OperationQueue* applyOn);
    ~ReapplyRulesBehavior();
    ReapplyRulesBehavior(const ReapplyRulesBehavior&) = delete;
    ReapplyRulesBehavior& operator=(const ReapplyRulesBehavior&) = delete;

    const platform::rx::PublishRelay<platform::rx::Unit>& trigger() const { return m_trigger; }
    const platform::rx::PublishRelay<std::set<int64_t>>& projectIDs() const { return m_projectIDs; }

    // The range a reapplication covers now; none before activities arrived.
    std::optional<ZelmorDatabase::DateRangeHolder> currentRange() const;

private:
    void reapply(std::optional<std::set<int64_t>> projects);

    struct State;
    std::shared_ptr<State> m_state;
    platform::rx::PublishRelay<platform::rx::Unit> m_trigger;
    platform::rx::PublishRelay<std::set<int64_t>> m_projectIDs;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
