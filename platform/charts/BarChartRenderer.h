#pragma once

// Inside the chart kit only: bars on Qt Charts' bar series, with the labels,
// zero lines and per-bar colours that Qt Charts lacks drawn by the kit.

#include "platform/charts/BarData.h"
#include "platform/charts/ChartRenderer.h"

#include <QString>

#include <vector>

QT_BEGIN_NAMESPACE
class QAbstractBarSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace platform::charts {

class AxisChartView;
class YAxis;

class BarChartRenderer : public ChartRenderer {
public:
    void setView(const AxisChartView& view) { m_view = &view; }

    void rebuild(QChart& chart, std::shared_ptr<ChartData> data) override;
    bool hasContent() const override;
    QRectF layOut(const QRectF& contentRect, const QSizeF& viewSize) override;
    void apply(QChart& chart, const QColor& background) override;
    void paintBackground(QPainter& painter) const override;
    void paintForeground(QPainter& painter) const override;
    std::optional<Highlight> highlightAt(const QPointF& point) const override;
    QList<LegendItem> legendItems() const override;

    QRectF barBounds(const BarEntry& entry) const;

    // At most this many x steps are drawn; bars further right are left out.
    static constexpr long long kMaxSlots = 10000;

private:
    struct Label {
        double value = 0;
        QString text;
        QRectF rect;
    };
    struct Range {
        double min = 0;
        double max = 1;
    };
    struct Layout {
        QSizeF viewSize;
        QRectF plot;
        Range left;
        Range right;
        std::vector<Label> xLabelsTop;
        std::vector<Label> xLabelsBottom;
        std::vector<Label> leftLabels;
        std::vector<Label> rightLabels;
    };

    std::optional<long long> slotOf(double x) const;
    double step() const;
    double centreX(long long slot) const;
    double pixelX(double x) const;
    double pixelY(double value) const;
    double valueAtPixel(double y) const;
    QRectF barRect(long long slot, double from, double to) const;
    struct Extent {
        bool hasData = false;
        double min = 0;
        double max = 0;
    };
    Extent dataExtent() const;
    Range rangeFor(const YAxis& axis, double plotHeight, bool applyRoom) const;
    std::vector<Label> yLabels(const YAxis& axis, const Range& range) const;
    void layOutXLabels(const QRectF& content, double& topBand, double& bottomBand);
    double valueLabelRoom() const;
    std::optional<int> stackIndexAt(const BarEntry& entry, double value) const;
    void paintValueLabels(QPainter& painter) const;
    void paintZeroLine(QPainter& painter, const YAxis& axis, const Range& range) const;

    const AxisChartView* m_view = nullptr;
    std::shared_ptr<BarData> m_data;
    double m_x0 = 0;
    long long m_slots = 0;
    // For each set, the entry drawn in each x step (-1: none).
    std::vector<std::vector<int>> m_slotEntries;
    std::vector<QAbstractBarSeries*> m_series;
    QValueAxis* m_qtXAxis = nullptr;
    QValueAxis* m_qtYAxis = nullptr;
    Layout m_layout;
    Extent m_extent;
};

} // namespace platform::charts
