#include "platform/charts/PieChartRenderer.h"

#include "platform/charts/PieChartView.h"
#include "platform/charts/Viewport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::charts {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

double sliceSpace(const PieDataSet& set)
{
    const double space = set.sliceSpace();
    return std::isfinite(space) ? std::clamp(space, 0.0, 20.0) : 0;
}

} // namespace

void PieChartRenderer::rebuild(QChart& chart, std::shared_ptr<ChartData> data)
{
    chart.removeAllSeries();
    m_series = nullptr;
    m_slices.clear();
    m_data = std::dynamic_pointer_cast<PieData>(std::move(data));
    m_set = m_data ? m_data->dataSet() : nullptr;
    if (!m_set || m_set->entries().empty()) return;

    // Qt gets the values relative to the largest, so that their sum stays finite.
    const auto& entries = m_set->entries();
    double largest = 0;
    for (const auto& entry : entries)
        largest = std::max(largest, PieData::drawnValue(entry->value()));
    std::vector<double> values;
    double sum = 0;
    for (const auto& entry : entries) {
        const double value = largest > 0 ? PieData::drawnValue(entry->value()) / largest : 0;
        values.push_back(value);
        sum += value;
    }
    double angle = 0;
    for (double value : values) {
        const double span = sum > 0 ? value / sum * 360 : 0;
        m_slices.push_back({angle, span});
        angle += span;
    }
    if (!(sum > 0)) return;

    m_series = new QPieSeries;
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto* slice = new QPieSlice(QString(), values[i]);
        slice->setLabelVisible(false);
        m_series->append(slice);
    }
    m_series->setPieSize(1.0);
    chart.addSeries(m_series);
    // Colours after the chart's theme has decorated the series.
    const auto slices = m_series->slices();
    for (qsizetype i = 0; i < slices.size(); ++i)
        slices[i]->setBrush(m_set->color(std::size_t(i)));
    m_penColor = QColor();
    m_pieSliceSpace = -1;
}

bool PieChartRenderer::hasContent() const
{
    return m_set && !m_set->entries().empty();
}

QRectF PieChartRenderer::layOut(const QRectF& contentRect, const QSizeF& viewSize)
{
    m_plot = contentRect;
    m_viewSize = viewSize;
    m_centre = contentRect.center();
    m_radius = std::max(0.0, std::min(contentRect.width(), contentRect.height()) / 2);
    return m_plot;
}

double PieChartRenderer::holeRadius() const
{
    return m_view ? m_radius * m_view->holeRadiusFraction() : 0;
}

void PieChartRenderer::apply(QChart& chart, const QColor& background)
{
    if (!m_series || !m_view) return;
    QRectF plot = m_plot;
    plot.setWidth(std::max(plot.width(), 1.0));
    plot.setHeight(std::max(plot.height(), 1.0));
    if (chart.plotArea() != plot) chart.setPlotArea(plot);
    if (m_series->holeSize() != m_view->holeRadiusFraction())
        m_series->setHoleSize(m_view->holeRadiusFraction());
    const double space = sliceSpace(*m_set);
    if (m_penColor != background || m_pieSliceSpace != space) {
        // The gap between slices is an outline in the background's colour.
        m_penColor = background;
        m_pieSliceSpace = space;
        const QPen pen = space > 0 ? QPen(background, space) : QPen(Qt::NoPen);
        for (QPieSlice* slice : m_series->slices())
            slice->setPen(pen);
    }
}

QPointF PieChartRenderer::pointAt(double degrees, double radius) const
{
    const double radians = degrees / kDegrees;
    return {m_centre.x() + radius * std::sin(radians), m_centre.y() - radius * std::cos(radians)};
}

void PieChartRenderer::paintForeground(QPainter& painter) const
{
    if (!hasContent() || !m_view || m_radius <= 0) return;
    painter.save();
    const double hole = holeRadius();
    const double ring = m_radius * m_view->transparentCircleRadiusFraction();
    const QColor ringColor = m_view->transparentCircleColor();
    if (ring > hole && ringColor.alpha() > 0) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addEllipse(m_centre, ring, ring);
        path.addEllipse(m_centre, hole, hole);
        painter.fillPath(path, ringColor);
    }
    if (hole > 0 && m_view->holeColor().alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_view->holeColor());
        painter.drawEllipse(m_centre, hole, hole);
    }

    const auto& entries = m_set->entries();
    const Viewport viewport(m_plot, m_viewSize);
    const QFontMetricsF labelMetrics(m_view->entryLabelFont());
    const QFontMetricsF valueMetrics(m_set->valueFont());
    const double middle = (hole + m_radius) / 2;
    for (std::size_t i = 0; i < entries.size() && i < m_slices.size(); ++i) {
        if (m_slices[i].span <= 0) continue;
        const PieEntry& entry = *entries[i];
        const QPointF at = pointAt(m_slices[i].start + m_slices[i].span / 2, middle);
        double y = at.y();
        const QSizeF iconSize = entry.drawnIconSize().boundedTo(QSizeF(2 * m_radius, 2 * m_radius));
        if (!iconSize.isEmpty()) {
            const QRectF target(at.x() - iconSize.width() / 2, at.y() - iconSize.height() / 2,
                                iconSize.width(), iconSize.height());
            painter.drawImage(target, entry.icon());
            y = target.bottom();
        }
        QStringList lines;
        if (m_view->drawEntryLabels() && entry.label() && !entry.label()->isEmpty()) {
            painter.setFont(m_view->entryLabelFont());
            painter.setPen(m_set->entryLabelColor());
            const double width = labelMetrics.horizontalAdvance(*entry.label());
            const QRectF rect(at.x() - width / 2 - 1, iconSize.isEmpty() ? y - labelMetrics.height() : y,
                              width + 2, labelMetrics.height());
            painter.drawText(rect, int(Qt::AlignCenter), *entry.label());
            y = rect.bottom();
        }
        if (m_set->drawValues()) {
            const QString text = m_set->valueText(entry.value(), entry, 0, &viewport);
            if (!text.isEmpty()) {
                painter.setFont(m_set->valueFont());
                painter.setPen(m_set->valueTextColor());
                const double width = valueMetrics.horizontalAdvance(text);
                painter.drawText(QRectF(at.x() - width / 2 - 1, y, width + 2, valueMetrics.height()),
                                 int(Qt::AlignCenter), text);
            }
        }
    }
    painter.restore();
}

std::optional<Highlight> PieChartRenderer::highlightAt(const QPointF& point) const
{
    if (!hasContent() || m_radius <= 0) return std::nullopt;
    const double dx = point.x() - m_centre.x();
    const double dy = point.y() - m_centre.y();
    const double distance = std::hypot(dx, dy);
    if (distance > m_radius || distance < holeRadius()) return std::nullopt;
    double angle = std::atan2(dx, -dy) * kDegrees;
    if (angle < 0) angle += 360;
    for (std::size_t i = 0; i < m_slices.size(); ++i) {
        const Slice& slice = m_slices[i];
        if (slice.span > 0 && angle >= slice.start && angle < slice.start + slice.span)
            return Highlight{double(i), m_set->entries()[i]->value(), 0, std::nullopt};
    }
    return std::nullopt;
}

std::optional<QPointF> PieChartRenderer::markerPosition(const Highlight& highlight) const
{
    if (!hasContent() || highlight.dataSetIndex != 0 || !std::isfinite(highlight.x) || highlight.x < 0)
        return std::nullopt;
    const double index = std::trunc(highlight.x);
    if (index >= double(m_slices.size())) return std::nullopt;
    const Slice& slice = m_slices[std::size_t(index)];
    return pointAt(slice.start + slice.span / 2, (holeRadius() + m_radius) / 2);
}

QList<LegendItem> PieChartRenderer::legendItems() const
{
    QList<LegendItem> items;
    if (!m_set) return items;
    const auto& entries = m_set->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->label() && !entries[i]->label()->isEmpty())
            items.append({*entries[i]->label(), m_set->color(i)});
    }
    return items;
}

} // namespace platform::charts
