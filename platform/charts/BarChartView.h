#pragma once

#include "platform/charts/AxisChartView.h"
#include "platform/charts/BarData.h"

namespace platform::charts {

class BarChartRenderer;

// Plain, per-bar coloured or stacked bars of BarData, with value labels and a
// zero line. Other data draws as no data.
class BarChartView : public AxisChartView {
    Q_OBJECT

public:
    explicit BarChartView(QWidget* parent = nullptr);
    ~BarChartView() override;

    std::shared_ptr<BarData> barData() const;

    // Where the bar of an entry is drawn, in view coordinates: from the zero
    // line to its value (for a stacked bar its total), one bar width wide. A
    // value of 0 has height 0; a value that is not finite has a height that is
    // not a number.
    QRectF barBounds(const BarEntry& entry) const;

private:
    BarChartView(std::unique_ptr<BarChartRenderer> renderer, QWidget* parent);

    BarChartRenderer& bars() const;
};

} // namespace platform::charts
