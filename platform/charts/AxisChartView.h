#pragma once

#include "platform/charts/ChartView.h"
#include "platform/charts/XAxis.h"
#include "platform/charts/YAxis.h"

namespace platform::charts {

// A chart with an x axis and value axes on the left and the right. The bars
// follow the left axis; the right one shows the same range unless it has a
// usable fixed range of its own.
class AxisChartView : public ChartView {
    Q_OBJECT

public:
    XAxis& xAxis() { return m_xAxis; }
    const XAxis& xAxis() const { return m_xAxis; }
    YAxis& leftAxis() { return m_leftAxis; }
    const YAxis& leftAxis() const { return m_leftAxis; }
    YAxis& rightAxis() { return m_rightAxis; }
    const YAxis& rightAxis() const { return m_rightAxis; }

protected:
    AxisChartView(std::unique_ptr<ChartRenderer> renderer, QWidget* parent);

private:
    XAxis m_xAxis;
    YAxis m_leftAxis{YAxis::Side::Left};
    YAxis m_rightAxis{YAxis::Side::Right};
};

} // namespace platform::charts
