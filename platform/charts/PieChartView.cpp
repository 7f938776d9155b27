#include "platform/charts/PieChartView.h"

#include "platform/charts/PieChartRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform::charts {

namespace {

double fraction(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0;
}

} // namespace

PieChartView::PieChartView(QWidget* parent) : PieChartView(std::make_unique<PieChartRenderer>(), parent) {}

PieChartView::PieChartView(std::unique_ptr<PieChartRenderer> renderer, QWidget* parent)
    : ChartView(std::move(renderer), parent)
{
    pie().setView(*this);
}

PieChartView::~PieChartView() = default;

std::shared_ptr<PieData> PieChartView::pieData() const
{
    return std::dynamic_pointer_cast<PieData>(data());
}

void PieChartView::setHoleRadiusFraction(double value)
{
    m_holeRadiusFraction = fraction(value);
    refresh();
}

void PieChartView::setHoleColor(const QColor& color)
{
    m_holeColor = color;
    refresh();
}

void PieChartView::setTransparentCircleRadiusFraction(double value)
{
    m_transparentCircleRadiusFraction = fraction(value);
    refresh();
}

void PieChartView::setTransparentCircleColor(const QColor& color)
{
    m_transparentCircleColor = color;
    refresh();
}

void PieChartView::setDrawEntryLabels(bool draw)
{
    m_drawEntryLabels = draw;
    refresh();
}

void PieChartView::setEntryLabelFont(const QFont& font)
{
    m_entryLabelFont = font;
    refresh();
}

std::optional<QPointF> PieChartView::markerPosition(const Highlight& highlight) const
{
    plotArea();
    return pie().markerPosition(highlight);
}

PieChartRenderer& PieChartView::pie() const
{
    return static_cast<PieChartRenderer&>(renderer());
}

} // namespace platform::charts
