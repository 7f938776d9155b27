#include "platform/charts/BarData.h"

#include <algorithm>
#include <cmath>

namespace platform::charts {

BarData::BarData() = default;

BarData::BarData(std::vector<std::shared_ptr<BarDataSet>> dataSets) : m_dataSets(std::move(dataSets))
{
    std::erase(m_dataSets, nullptr);
}

void BarData::addDataSet(std::shared_ptr<BarDataSet> dataSet)
{
    if (dataSet) m_dataSets.push_back(std::move(dataSet));
}

void BarData::setBarWidth(double width)
{
    m_barWidth = std::isfinite(width) ? std::clamp(width, 0.0, 1.0) : 0.85;
}

void BarData::setValueFormatter(const std::shared_ptr<ValueFormatter>& formatter)
{
    for (const auto& set : m_dataSets)
        set->setValueFormatter(formatter);
}

void BarData::setValueFont(const QFont& font)
{
    for (const auto& set : m_dataSets)
        set->setValueFont(font);
}

void BarData::setValueTextColor(const QColor& color)
{
    for (const auto& set : m_dataSets)
        set->setValueTextColor(color);
}

void BarData::setDrawValues(bool draw)
{
    for (const auto& set : m_dataSets)
        set->setDrawValues(draw);
}

std::shared_ptr<DataSet> BarData::dataSetAt(std::size_t index) const
{
    return index < m_dataSets.size() ? m_dataSets[index] : nullptr;
}

std::shared_ptr<Entry> BarData::entryAt(const Highlight& highlight) const
{
    if (highlight.dataSetIndex < 0 || std::size_t(highlight.dataSetIndex) >= m_dataSets.size())
        return nullptr;
    for (const auto& entry : m_dataSets[std::size_t(highlight.dataSetIndex)]->entries()) {
        if (entry->x() == highlight.x) return entry;
    }
    return nullptr;
}

} // namespace platform::charts
