#include "platform/charts/PieDataSet.h"

namespace platform::charts {

PieDataSet::PieDataSet() = default;

PieDataSet::PieDataSet(std::vector<std::shared_ptr<PieEntry>> entries, std::optional<QString> label)
    : m_entries(std::move(entries))
{
    std::erase(m_entries, nullptr);
    setLabel(std::move(label));
}

void PieDataSet::setEntries(std::vector<std::shared_ptr<PieEntry>> entries)
{
    m_entries = std::move(entries);
    std::erase(m_entries, nullptr);
}

void PieDataSet::addEntry(std::shared_ptr<PieEntry> entry)
{
    if (entry) m_entries.push_back(std::move(entry));
}

std::shared_ptr<Entry> PieDataSet::entryAt(std::size_t index) const
{
    return index < m_entries.size() ? m_entries[index] : nullptr;
}

} // namespace platform::charts
