#pragma once

#include "platform/charts/Axis.h"

#include <optional>

namespace platform::charts {

// A value axis, on the left or the right of the plot. Without a fixed minimum
// the range starts at 0 (or lower, at the data's minimum); without a fixed
// maximum it ends at the tallest bar with room for its label. A fixed range
// whose minimum is not below its maximum is ignored for the data's.
class YAxis : public Axis {
public:
    enum class Side { Left, Right };

    explicit YAxis(Side side);

    Side side() const { return m_side; }

    std::optional<double> axisMinimum() const { return m_axisMinimum; }
    void setAxisMinimum(double minimum) { m_axisMinimum = minimum; }
    void resetAxisMinimum() { m_axisMinimum.reset(); }
    std::optional<double> axisMaximum() const { return m_axisMaximum; }
    void setAxisMaximum(double maximum) { m_axisMaximum = maximum; }
    void resetAxisMaximum() { m_axisMaximum.reset(); }

    bool drawZeroLine() const { return m_drawZeroLine; }
    void setDrawZeroLine(bool draw) { m_drawZeroLine = draw; }
    QColor zeroLineColor() const { return m_zeroLineColor; }
    void setZeroLineColor(const QColor& color) { m_zeroLineColor = color; }
    double zeroLineWidth() const { return m_zeroLineWidth; }
    void setZeroLineWidth(double width) { m_zeroLineWidth = width; }

    // How many labels the axis aims for when it draws them.
    int labelCount() const { return m_labelCount; }
    void setLabelCount(int count) { m_labelCount = count; }

private:
    Side m_side;
    std::optional<double> m_axisMinimum;
    std::optional<double> m_axisMaximum;
    bool m_drawZeroLine = false;
    QColor m_zeroLineColor{Qt::gray};
    double m_zeroLineWidth = 1;
    int m_labelCount = 6;
};

} // namespace platform::charts
