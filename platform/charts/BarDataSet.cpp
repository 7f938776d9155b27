#include "platform/charts/BarDataSet.h"

#include <algorithm>

namespace platform::charts {

BarDataSet::BarDataSet() = default;

BarDataSet::BarDataSet(std::vector<std::shared_ptr<BarEntry>> entries, std::optional<QString> label)
    : m_entries(std::move(entries))
{
    std::erase(m_entries, nullptr);
    setLabel(std::move(label));
}

void BarDataSet::setEntries(std::vector<std::shared_ptr<BarEntry>> entries)
{
    m_entries = std::move(entries);
    std::erase(m_entries, nullptr);
}

void BarDataSet::addEntry(std::shared_ptr<BarEntry> entry)
{
    if (entry) m_entries.push_back(std::move(entry));
}

bool BarDataSet::isStacked() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return e && e->isStacked(); });
}

std::size_t BarDataSet::stackSize() const
{
    std::size_t size = 0;
    for (const auto& e : m_entries) {
        if (e) size = std::max(size, e->isStacked() ? e->yValues().size() : std::size_t(1));
    }
    return size;
}

std::shared_ptr<Entry> BarDataSet::entryAt(std::size_t index) const
{
    return index < m_entries.size() ? m_entries[index] : nullptr;
}

std::shared_ptr<BarDataSet> BarDataSet::clone() const
{
    return std::make_shared<BarDataSet>(*this);
}

} // namespace platform::charts
