#include "platform/charts/PieData.h"

#include <cmath>

namespace platform::charts {

PieData::PieData() = default;

PieData::PieData(std::shared_ptr<PieDataSet> dataSet)
{
    addDataSet(std::move(dataSet));
}

void PieData::addDataSet(std::shared_ptr<PieDataSet> dataSet)
{
    if (dataSet) m_dataSets.push_back(std::move(dataSet));
}

std::shared_ptr<PieDataSet> PieData::dataSet() const
{
    return m_dataSets.empty() ? nullptr : m_dataSets.front();
}

double PieData::drawnValue(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

double PieData::total() const
{
    double sum = 0;
    if (const auto set = dataSet()) {
        for (const auto& entry : set->entries())
            sum += drawnValue(entry->value());
    }
    return sum;
}

std::shared_ptr<DataSet> PieData::dataSetAt(std::size_t index) const
{
    return index < m_dataSets.size() ? m_dataSets[index] : nullptr;
}

std::shared_ptr<Entry> PieData::entryAt(const Highlight& highlight) const
{
    if (highlight.dataSetIndex < 0 || std::size_t(highlight.dataSetIndex) >= m_dataSets.size())
        return nullptr;
    if (!std::isfinite(highlight.x) || highlight.x < 0) return nullptr;
    const auto& entries = m_dataSets[std::size_t(highlight.dataSetIndex)]->entries();
    const double index = std::trunc(highlight.x);
    return index < double(entries.size()) ? entries[std::size_t(index)] : nullptr;
}

} // namespace platform::charts
