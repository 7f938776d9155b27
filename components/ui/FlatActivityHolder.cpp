#include "components/ui/FlatActivityHolder.h"

#include "components/database/PotentiallyMutableDatabase.h"

namespace ZelmorUI {

struct FlatActivityHolder::State {};

FlatActivityHolder::FlatActivityHolder() : m_state(std::make_shared<State>()) {}
FlatActivityHolder::~FlatActivityHolder() = default;

void FlatActivityHolder::prepare(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>, FlatAppActivityGroupingMode,
    platform::rx::Observable<std::vector<ZelmorDatabase::AppActivityWithStrings>>,
    platform::rx::Observable<double>, platform::rx::Observable<bool>, SortingBlock, platform::OperationQueue*)
{
}

void FlatActivityHolder::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>,
                                 platform::rx::Observable<std::optional<ActivityList>>)
{
}

int FlatActivityHolder::numberOfChildren(Item item) const
{
    return int(children(item).size());
}

const std::vector<ActivityHolder::Item>& FlatActivityHolder::children(Item item) const
{
    return item ? noItems() : m_rows;
}

bool FlatActivityHolder::writeItems(const std::vector<Item>&, platform::ui::Pasteboard&) const
{
    return false;
}

std::optional<QStringList> FlatActivityHolder::visibleColumns() const
{
    return m_data.value() ? m_data.value()->visibleColumns : std::nullopt;
}

FlatActivityHolder::ActivityList FlatActivityHolder::build(const Snapshot&)
{
    return {};
}

void FlatActivityHolder::setList(std::optional<ActivityList> list)
{
    m_rows.clear();
    if (list)
        for (const auto& item : list->items)
            m_rows.push_back(item.get());
    m_data.accept(list);
}

} // namespace ZelmorUI
