#include "components/ui/HierarchicalActivityHolder.h"

#include "components/database/PotentiallyMutableDatabase.h"

namespace ZelmorUI {

struct HierarchicalActivityHolder::State {};

HierarchicalActivityHolder::HierarchicalActivityHolder() : m_state(std::make_shared<State>()) {}
HierarchicalActivityHolder::~HierarchicalActivityHolder() = default;

void HierarchicalActivityHolder::prepare(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>,
    platform::rx::Observable<ZelmorDatabase::DateRangeHolder>,
    platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>>,
    platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>>,
    platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>>,
    platform::rx::Observable<std::vector<int64_t>>,
    platform::rx::Observable<std::shared_ptr<const HierarchicalGroupingMode>>,
    platform::rx::Observable<double>, platform::rx::Observable<HierarchySortDescriptor>,
    platform::rx::Observable<bool>, platform::OperationQueue*)
{
}

const ActivityListHierarchyNode* HierarchicalActivityHolder::root() const
{
    return m_output.value() ? m_output.value()->root.get() : nullptr;
}

int HierarchicalActivityHolder::numberOfChildren(Item item) const
{
    return int(children(item).size());
}

const std::vector<ActivityHolder::Item>& HierarchicalActivityHolder::children(Item) const
{
    return noItems();
}

bool HierarchicalActivityHolder::isItemExpandable(Item item) const
{
    return numberOfChildren(item) > 0;
}

bool HierarchicalActivityHolder::writeItems(const std::vector<Item>&, platform::ui::Pasteboard&) const
{
    return false;
}

std::shared_ptr<ActivityListHierarchyNode> HierarchicalActivityHolder::build(const Snapshot&)
{
    return {};
}

bool HierarchicalActivityHolder::recommendsExpandingAll(const ActivityListHierarchyNode&)
{
    return false;
}

void HierarchicalActivityHolder::deliver(int, Output) {}

std::optional<double> totalDurationOfChildren(const std::optional<HierarchicalActivityHolder::Output>& output)
{
    if (!output || !output->root) return std::nullopt;
    double total = 0;
    for (const auto& child : output->root->children())
        total += child->duration();
    return total;
}

} // namespace ZelmorUI
