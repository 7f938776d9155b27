#pragma once

#include "platform/charts/BarEntry.h"
#include "platform/charts/DataSet.h"

#include <QStringList>

#include <vector>

namespace platform::charts {

// Bars of one kind. Plain bars cycle through the colours bar by bar; stacked
// bars colour each stack part by its position, cycling as well.
class BarDataSet : public DataSet {
public:
    BarDataSet();
    explicit BarDataSet(std::vector<std::shared_ptr<BarEntry>> entries, std::optional<QString> label = {});

    const std::vector<std::shared_ptr<BarEntry>>& entries() const { return m_entries; }
    void setEntries(std::vector<std::shared_ptr<BarEntry>> entries);
    void addEntry(std::shared_ptr<BarEntry> entry);

    // True when any bar is stacked.
    bool isStacked() const;
    // The most stack values of any bar (1 for plain bars, 0 without bars).
    std::size_t stackSize() const;

    // One name per stack position, for the legend and the hover details.
    const QStringList& stackLabels() const { return m_stackLabels; }
    void setStackLabels(QStringList labels) { m_stackLabels = std::move(labels); }

    // Stacked bars carry one value label, their total, instead of one per part.
    bool drawStackTotalOnly() const { return m_drawStackTotalOnly; }
    void setDrawStackTotalOnly(bool totalOnly) { m_drawStackTotalOnly = totalOnly; }

    std::size_t entryCount() const override { return m_entries.size(); }
    std::shared_ptr<Entry> entryAt(std::size_t index) const override;

    // A copy of this set of the same class; the copy shares the entries.
    virtual std::shared_ptr<BarDataSet> clone() const;

private:
    std::vector<std::shared_ptr<BarEntry>> m_entries;
    QStringList m_stackLabels;
    bool m_drawStackTotalOnly = false;
};

} // namespace platform::charts
