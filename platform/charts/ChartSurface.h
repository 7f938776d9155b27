#pragma once

// Inside the chart kit only: the Qt Charts view that draws a ChartView's series,
// with the kit's own drawing behind and in front of them.

#include <QtCharts/QChartView>

namespace platform::charts {

class ChartView;

class ChartSurface : public QChartView {
public:
    explicit ChartSurface(ChartView& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    ChartView& m_owner;
};

} // namespace platform::charts
