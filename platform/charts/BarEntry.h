#pragma once

#include "platform/charts/Entry.h"

#include <vector>

namespace platform::charts {

// A bar: one value, or stack values drawn one above the other. The y of a
// stacked bar is the sum of its finite stack values, so a part that is not a
// number leaves the total of the others.
class BarEntry : public Entry {
public:
    BarEntry(double x, double y, std::any data = {});
    BarEntry(double x, std::vector<double> yValues, std::any data = {});

    bool isStacked() const { return m_stacked; }
    // The stack values of a stacked bar, empty for a plain one.
    const std::vector<double>& yValues() const { return m_yValues; }

    void setY(double y);
    void setYValues(std::vector<double> yValues);

    // Sums of the finite positive and negative stack values (of y for a plain bar).
    double positiveSum() const;
    double negativeSum() const;

private:
    std::vector<double> m_yValues;
    bool m_stacked = false;
};

} // namespace platform::charts
