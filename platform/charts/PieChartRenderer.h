#pragma once

// Inside the chart kit only: a pie on Qt Charts' pie series, with the hole's
// colour, the ring around it, icons and labels drawn by the kit.

#include "platform/charts/ChartRenderer.h"
#include "platform/charts/PieData.h"

#include <vector>

QT_BEGIN_NAMESPACE
class QPieSeries;
QT_END_NAMESPACE

namespace platform::charts {

class PieChartView;

class PieChartRenderer : public ChartRenderer {
public:
    void setView(const PieChartView& view) { m_view = &view; }

    void rebuild(QChart& chart, std::shared_ptr<ChartData> data) override;
    bool hasContent() const override;
    QRectF layOut(const QRectF& contentRect, const QSizeF& viewSize) override;
    void apply(QChart& chart, const QColor& background) override;
    void paintForeground(QPainter& painter) const override;
    std::optional<Highlight> highlightAt(const QPointF& point) const override;
    QList<LegendItem> legendItems() const override;

    std::optional<QPointF> markerPosition(const Highlight& highlight) const;

private:
    struct Slice {
        double start = 0; // degrees clockwise from the top
        double span = 0;
    };

    QPointF pointAt(double degrees, double radius) const;
    double holeRadius() const;

    const PieChartView* m_view = nullptr;
    std::shared_ptr<PieData> m_data;
    std::shared_ptr<PieDataSet> m_set;
    std::vector<Slice> m_slices;
    QPieSeries* m_series = nullptr;
    QColor m_penColor;
    double m_pieSliceSpace = -1;
    QRectF m_plot;
    QSizeF m_viewSize;
    QPointF m_centre;
    double m_radius = 0;
};

} // namespace platform::charts
