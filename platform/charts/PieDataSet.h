#pragma once

#include "platform/charts/DataSet.h"
#include "platform/charts/PieEntry.h"

#include <vector>

namespace platform::charts {

// The slices of a pie, coloured in order (cycling through the colours).
class PieDataSet : public DataSet {
public:
    PieDataSet();
    explicit PieDataSet(std::vector<std::shared_ptr<PieEntry>> entries, std::optional<QString> label = {});

    const std::vector<std::shared_ptr<PieEntry>>& entries() const { return m_entries; }
    void setEntries(std::vector<std::shared_ptr<PieEntry>> entries);
    void addEntry(std::shared_ptr<PieEntry> entry);

    // Gap between slices, in points: drawn as an outline in the background colour.
    double sliceSpace() const { return m_sliceSpace; }
    void setSliceSpace(double space) { m_sliceSpace = space; }

    QColor entryLabelColor() const { return m_entryLabelColor; }
    void setEntryLabelColor(const QColor& color) { m_entryLabelColor = color; }

    std::size_t entryCount() const override { return m_entries.size(); }
    std::shared_ptr<Entry> entryAt(std::size_t index) const override;

private:
    std::vector<std::shared_ptr<PieEntry>> m_entries;
    double m_sliceSpace = 0;
    QColor m_entryLabelColor{Qt::white};
};

} // namespace platform::charts
