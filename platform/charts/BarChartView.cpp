#include "platform/charts/BarChartView.h"

#include "platform/charts/BarChartRenderer.h"

namespace platform::charts {

BarChartView::BarChartView(QWidget* parent) : BarChartView(std::make_unique<BarChartRenderer>(), parent) {}

BarChartView::BarChartView(std::unique_ptr<BarChartRenderer> renderer, QWidget* parent)
    : AxisChartView(std::move(renderer), parent)
{
    bars().setView(*this);
}

BarChartView::~BarChartView() = default;

std::shared_ptr<BarData> BarChartView::barData() const
{
    return std::dynamic_pointer_cast<BarData>(data());
}

QRectF BarChartView::barBounds(const BarEntry& entry) const
{
    plotArea();
    return bars().barBounds(entry);
}

BarChartRenderer& BarChartView::bars() const
{
    return static_cast<BarChartRenderer&>(renderer());
}

} // namespace platform::charts
