#pragma once

#include "platform/charts/BarDataSet.h"
#include "platform/charts/ChartData.h"

#include <vector>

namespace platform::charts {

// The sets of a bar chart and the width of its bars. The value setters apply to
// every set there is when they are called.
class BarData : public ChartData {
public:
    BarData();
    explicit BarData(std::vector<std::shared_ptr<BarDataSet>> dataSets);

    const std::vector<std::shared_ptr<BarDataSet>>& dataSets() const { return m_dataSets; }
    void addDataSet(std::shared_ptr<BarDataSet> dataSet);

    // The fraction of the x step that a bar fills, within [0, 1].
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double width);

    void setValueFormatter(const std::shared_ptr<ValueFormatter>& formatter);
    void setValueFont(const QFont& font);
    void setValueTextColor(const QColor& color);
    void setDrawValues(bool draw);

    std::size_t dataSetCount() const override { return m_dataSets.size(); }
    std::shared_ptr<DataSet> dataSetAt(std::size_t index) const override;
    // The first bar of the set whose x is the highlight's.
    std::shared_ptr<Entry> entryAt(const Highlight& highlight) const override;

private:
    std::vector<std::shared_ptr<BarDataSet>> m_dataSets;
    double m_barWidth = 0.85;
};

} // namespace platform::charts
