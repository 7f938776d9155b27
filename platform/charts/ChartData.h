#pragma once

#include "platform/charts/Highlight.h"

#include <cstddef>
#include <memory>

namespace platform::charts {

class DataSet;
class Entry;

// The data a chart view draws: bar data or pie data.
class ChartData {
public:
    virtual ~ChartData();

    virtual std::size_t dataSetCount() const = 0;
    virtual std::shared_ptr<DataSet> dataSetAt(std::size_t index) const = 0;
    // The entry a highlight names, or none.
    virtual std::shared_ptr<Entry> entryAt(const Highlight& highlight) const = 0;
    // Entries of all sets together.
    std::size_t entryCount() const;
};

} // namespace platform::charts
