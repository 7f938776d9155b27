#include "platform/charts/BarEntry.h"

#include <cmath>

namespace platform::charts {

namespace {

double finiteSum(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values) {
        if (std::isfinite(v)) sum += v;
    }
    return sum;
}

} // namespace

BarEntry::BarEntry(double x, double y, std::any data) : Entry(x, y, std::move(data)) {}

BarEntry::BarEntry(double x, std::vector<double> yValues, std::any data)
    : Entry(x, finiteSum(yValues), std::move(data)), m_yValues(std::move(yValues)), m_stacked(true)
{
}

void BarEntry::setY(double y)
{
    m_yValues.clear();
    m_stacked = false;
    setYValue(y);
}

void BarEntry::setYValues(std::vector<double> yValues)
{
    m_yValues = std::move(yValues);
    m_stacked = true;
    setYValue(finiteSum(m_yValues));
}

double BarEntry::positiveSum() const
{
    if (!m_stacked) return std::isfinite(y()) && y() > 0 ? y() : 0;
    double sum = 0;
    for (double v : m_yValues) {
        if (std::isfinite(v) && v > 0) sum += v;
    }
    return sum;
}

double BarEntry::negativeSum() const
{
    if (!m_stacked) return std::isfinite(y()) && y() < 0 ? y() : 0;
    double sum = 0;
    for (double v : m_yValues) {
        if (std::isfinite(v) && v < 0) sum += v;
    }
    return sum;
}

} // namespace platform::charts
