#pragma once

#include <QString>

namespace platform::charts {

class Axis;

// Text of an axis label. The chart passes the axis when it draws the label;
// callers pass none for the long form of the same label.
class AxisValueFormatter {
public:
    virtual ~AxisValueFormatter() = default;
    virtual QString text(double value, const Axis* axis) const = 0;
};

} // namespace platform::charts
