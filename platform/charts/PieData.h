#pragma once

#include "platform/charts/ChartData.h"
#include "platform/charts/PieDataSet.h"

#include <vector>

namespace platform::charts {

// The data of a pie chart. The pie draws its first set.
class PieData : public ChartData {
public:
    PieData();
    explicit PieData(std::shared_ptr<PieDataSet> dataSet);

    const std::vector<std::shared_ptr<PieDataSet>>& dataSets() const { return m_dataSets; }
    void addDataSet(std::shared_ptr<PieDataSet> dataSet);
    std::shared_ptr<PieDataSet> dataSet() const;

    // The sum of the values the pie draws: those of its first set that are
    // finite and above 0 (infinite when they overflow).
    double total() const;

    std::size_t dataSetCount() const override { return m_dataSets.size(); }
    std::shared_ptr<DataSet> dataSetAt(std::size_t index) const override;
    // A pie highlight's x is the slice's index.
    std::shared_ptr<Entry> entryAt(const Highlight& highlight) const override;

    // What a slice of this value draws: 0 for a value that is not finite or not
    // above 0.
    static double drawnValue(double value);

private:
    std::vector<std::shared_ptr<PieDataSet>> m_dataSets;
};

} // namespace platform::charts
