#include "platform/charts/AxisChartView.h"

#include "platform/charts/ChartRenderer.h"

namespace platform::charts {

AxisChartView::AxisChartView(std::unique_ptr<ChartRenderer> renderer, QWidget* parent)
    : ChartView(std::move(renderer), parent)
{
}

} // namespace platform::charts
