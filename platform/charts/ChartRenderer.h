#pragma once

// Inside the chart kit only: the part of a chart view that knows its kind of
// chart and Qt Charts.

#include "platform/charts/ChartData.h"
#include "platform/charts/Highlight.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace platform::charts {

struct LegendItem {
    QString label;
    QColor color;
};

class ChartRenderer {
public:
    virtual ~ChartRenderer();

    // Builds the chart's series for the data (none: no series).
    virtual void rebuild(QChart& chart, std::shared_ptr<ChartData> data) = 0;
    // True when the data has something to draw.
    virtual bool hasContent() const = 0;
    // Lays out within the content rectangle of a view of the given size and keeps
    // the result for the calls below; returns the plot area.
    virtual QRectF layOut(const QRectF& contentRect, const QSizeF& viewSize) = 0;
    // Hands the last layout to the chart (plot area, ranges, colours).
    virtual void apply(QChart& chart, const QColor& background) = 0;
    // What the kit draws behind and in front of Qt's series, at the last layout.
    virtual void paintBackground(QPainter& /*painter*/) const {}
    virtual void paintForeground(QPainter& painter) const = 0;
    virtual std::optional<Highlight> highlightAt(const QPointF& point) const = 0;
    virtual QList<LegendItem> legendItems() const = 0;
};

// A finite value, clamped so that sums and differences of a few stay finite.
std::optional<double> usableValue(double value);

} // namespace platform::charts
