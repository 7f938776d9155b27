#include "platform/charts/BarChartRenderer.h"

#include "platform/charts/AxisChartView.h"
#include "platform/charts/Viewport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace platform::charts {

namespace {

constexpr double kLabelGap = 4;  // between the plot and the x labels, and between two x labels
constexpr double kValueGap = 3;  // between a bar and its value label
constexpr double kYLabelGap = 4; // between the plot and the value axis labels
constexpr int kMaxLabels = 2000; // labels on one axis, whatever the data
constexpr double kMaxRoomShare = 0.4;
constexpr std::ptrdiff_t kRecentLabels = 16; // value labels compared for overlap

double usableOrZero(double value)
{
    return usableValue(value).value_or(0);
}

// The widest word of a text: how narrow a wrapped label can get.
double widestWord(const QFontMetricsF& metrics, const QString& text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    double widest = 0;
    for (const QString& word : text.split(spaces, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// A stride between labels: at least 1, and within what a long long holds.
long long count(double value)
{
    return std::isfinite(value) ? (long long)std::clamp(value, 1.0, 1e12) : 1;
}

// 1, 2 or 5 times a power of ten, at least the given interval.
double niceInterval(double raw)
{
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * magnitude;
}

} // namespace

void BarChartRenderer::rebuild(QChart& chart, std::shared_ptr<ChartData> data)
{
    chart.removeAllSeries();
    m_series.clear();
    m_slotEntries.clear();
    m_slots = 0;
    m_x0 = 0;
    m_data = std::dynamic_pointer_cast<BarData>(std::move(data));
    if (!m_data) return;

    const auto& sets = m_data->dataSets();
    double minX = INFINITY;
    double maxX = -INFINITY;
    for (const auto& set : sets) {
        for (const auto& entry : set->entries()) {
            if (!std::isfinite(entry->x())) continue;
            minX = std::min(minX, entry->x());
            maxX = std::max(maxX, entry->x());
        }
    }
    if (!std::isfinite(minX)) return;
    m_x0 = minX;
    const double span = std::round(maxX - minX);
    m_slots = std::isfinite(span)
                  ? std::min<long long>((long long)(std::min(span, double(kMaxSlots))) + 1, kMaxSlots)
                  : kMaxSlots;

    m_slotEntries.assign(sets.size(), std::vector<int>(std::size_t(m_slots), -1));
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const auto& entries = sets[s]->entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (const auto slot = slotOf(entries[i]->x())) m_slotEntries[s][std::size_t(*slot)] = int(i);
        }
    }

    if (!m_qtXAxis) {
        m_qtXAxis = new QValueAxis(&chart);
        m_qtYAxis = new QValueAxis(&chart);
        chart.addAxis(m_qtXAxis, Qt::AlignBottom);
        chart.addAxis(m_qtYAxis, Qt::AlignLeft);
        for (QValueAxis* axis : {m_qtXAxis, m_qtYAxis})
            axis->setVisible(false);
    }

    const qsizetype slots = qsizetype(m_slots);
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const BarDataSet& set = *sets[s];
        const auto& slotEntries = m_slotEntries[s];
        if (std::all_of(slotEntries.begin(), slotEntries.end(), [](int index) { return index < 0; }))
            continue;
        const bool stacked = set.isStacked();
        const std::size_t positions = stacked ? set.stackSize() : 1;
        QAbstractBarSeries* series = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                             : static_cast<QAbstractBarSeries*>(new QBarSeries);
        QList<QBarSet*> barSets;
        for (std::size_t p = 0; p < positions; ++p) {
            QList<qreal> values(slots, 0);
            for (qsizetype slot = 0; slot < slots; ++slot) {
                const int index = slotEntries[std::size_t(slot)];
                if (index < 0) continue;
                const BarEntry& entry = *set.entries()[std::size_t(index)];
                if (entry.isStacked()) {
                    if (p < entry.yValues().size()) values[slot] = usableOrZero(entry.yValues()[p]);
                } else if (p == 0) {
                    values[slot] = usableOrZero(entry.y());
                }
            }
            auto* barSet = new QBarSet(QString());
            barSet->append(values);
            barSets.append(barSet);
        }
        series->append(barSets);
        series->setBarWidth(m_data->barWidth());
        chart.addSeries(series);
        series->attachAxis(m_qtXAxis);
        series->attachAxis(m_qtYAxis);
        // Colours after the chart's theme has decorated the series. Plain sets of
        // several colours are coloured bar by bar by the kit.
        for (std::size_t p = 0; p < positions; ++p) {
            QBarSet* barSet = barSets[qsizetype(p)];
            barSet->setPen(Qt::NoPen);
            const QColor color = stacked                    ? set.color(p)
                                 : set.colors().size() == 1 ? set.color(0)
                                                            : Qt::transparent;
            barSet->setBrush(color);
        }
        m_series.push_back(series);
    }
}

bool BarChartRenderer::hasContent() const
{
    return m_data && m_slots > 0;
}

std::optional<long long> BarChartRenderer::slotOf(double x) const
{
    if (!std::isfinite(x) || m_slots <= 0) return std::nullopt;
    const double slot = std::round(x - m_x0);
    if (!(slot >= 0) || slot >= double(m_slots)) return std::nullopt;
    return (long long)slot;
}

double BarChartRenderer::step() const
{
    return m_slots > 0 ? m_layout.plot.width() / double(m_slots) : 0;
}

double BarChartRenderer::centreX(long long slot) const
{
    return m_layout.plot.left() + (double(slot) + 0.5) * step();
}

double BarChartRenderer::pixelX(double x) const
{
    return m_layout.plot.left() + (x - m_x0 + 0.5) * step();
}

double BarChartRenderer::pixelY(double value) const
{
    const Range& r = m_layout.left;
    return m_layout.plot.bottom() - (value - r.min) / (r.max - r.min) * m_layout.plot.height();
}

double BarChartRenderer::valueAtPixel(double y) const
{
    const Range& r = m_layout.left;
    if (m_layout.plot.height() <= 0) return r.min;
    return r.min + (m_layout.plot.bottom() - y) / m_layout.plot.height() * (r.max - r.min);
}

QRectF BarChartRenderer::barRect(long long slot, double from, double to) const
{
    const double width = m_data->barWidth() * step();
    const double top = pixelY(std::max(from, to));
    const double bottom = pixelY(std::min(from, to));
    return {centreX(slot) - width / 2, top, width, bottom - top};
}

BarChartRenderer::Extent BarChartRenderer::dataExtent() const
{
    Extent extent;
    const auto& sets = m_data->dataSets();
    for (std::size_t s = 0; s < sets.size(); ++s) {
        for (int index : m_slotEntries[s]) {
            if (index < 0) continue;
            const BarEntry& entry = *sets[s]->entries()[std::size_t(index)];
            double low = 0;
            double high = 0;
            if (entry.isStacked()) {
                low = entry.negativeSum();
                high = entry.positiveSum();
            } else if (const auto y = usableValue(entry.y())) {
                low = high = *y;
            } else {
                continue;
            }
            extent.min = extent.hasData ? std::min(extent.min, low) : low;
            extent.max = extent.hasData ? std::max(extent.max, high) : high;
            extent.hasData = true;
        }
    }
    return extent;
}

double BarChartRenderer::valueLabelRoom() const
{
    double room = 0;
    for (const auto& set : m_data->dataSets()) {
        if (set->drawValues()) room = std::max(room, QFontMetricsF(set->valueFont()).height() + kValueGap);
    }
    return room;
}

BarChartRenderer::Range BarChartRenderer::rangeFor(const YAxis& axis, double plotHeight, bool applyRoom) const
{
    const bool hasData = m_extent.hasData;
    const double dataMin = m_extent.min;
    const double dataMax = m_extent.max;
    const Range automatic{std::min(0.0, dataMin), std::max(0.0, dataMax)};
    const auto fixedMin = axis.axisMinimum() ? usableValue(*axis.axisMinimum()) : std::nullopt;
    const auto fixedMax = axis.axisMaximum() ? usableValue(*axis.axisMaximum()) : std::nullopt;
    Range range{fixedMin.value_or(automatic.min), fixedMax.value_or(automatic.max)};
    bool autoMin = !fixedMin;
    bool autoMax = !fixedMax;
    if (!(range.min < range.max) && (fixedMin || fixedMax)) {
        // A fixed end that leaves no room for the data gives way to the data.
        range = automatic;
        autoMin = autoMax = true;
    }
    if (!(range.min < range.max)) {
        if (autoMax)
            range.max = range.min + 1;
        else
            range.min = range.max - 1;
    }
    if (!applyRoom || plotHeight <= 0) return range;
    const double room = valueLabelRoom();
    if (room <= 0) return range;
    const double share = std::min(room / plotHeight, kMaxRoomShare);
    const bool top = autoMax && hasData && dataMax > 0;
    const bool bottom = autoMin && hasData && dataMin < 0;
    if (!top && !bottom) return range;
    const double span = (range.max - range.min) / (1 - share * double(int(top) + int(bottom)));
    if (top) range.max = bottom ? range.max + share * span : range.min + span;
    if (bottom) range.min = top ? range.min - share * span : range.max - span;
    return range;
}

std::vector<BarChartRenderer::Label> BarChartRenderer::yLabels(const YAxis& axis, const Range& range) const
{
    std::vector<Label> labels;
    if (!axis.drawLabels()) return labels;
    const double interval = niceInterval((range.max - range.min) / std::max(1, axis.labelCount()));
    const QFontMetricsF metrics(axis.labelFont());
    for (double value = std::ceil(range.min / interval) * interval;
         value <= range.max + interval * 1e-9 && int(labels.size()) < kMaxLabels; value += interval) {
        const double shown = std::abs(value) < interval * 1e-9 ? 0 : value;
        Label label{shown, axis.labelText(shown), {}};
        label.rect.setSize({metrics.horizontalAdvance(label.text), metrics.height()});
        labels.push_back(std::move(label));
    }
    return labels;
}

void BarChartRenderer::layOutXLabels(const QRectF& content, double& topBand, double& bottomBand)
{
    m_layout.xLabelsTop.clear();
    m_layout.xLabelsBottom.clear();
    topBand = bottomBand = 0;
    const XAxis& axis = m_view->xAxis();
    const double plotWidth = m_layout.plot.width();
    if (!axis.drawLabels() || plotWidth <= 0) return;

    const QFontMetricsF metrics(axis.labelFont());
    const double granularity = axis.labelStep();
    const double stepPx = step();
    const double first = m_x0 - 0.5;
    const double last = m_x0 + double(m_slots) - 0.5;
    const double candidates = (last - first) / granularity;
    // Beyond a few million candidates the granularity is no use for labels.
    if (!std::isfinite(candidates) || candidates > 1e7) return;
    // Labels need at least a line's height of room each; thin before measuring.
    long long stride = std::max(count(std::floor(candidates * metrics.height() / plotWidth)),
                                count(std::ceil(candidates / kMaxLabels)));

    auto valuesAt = [&](long long stride) {
        std::vector<double> values;
        const double interval = double(stride) * granularity;
        for (double i = std::ceil(first / interval);
             i * interval <= last && values.size() < std::size_t(kMaxLabels); i += 1)
            values.push_back(i * interval);
        return values;
    };

    std::vector<Label> measured;
    double needed = 0;
    for (double value : valuesAt(stride)) {
        Label label{value, axis.labelText(value), {}};
        needed = std::max(needed, axis.isWordWrapEnabled() ? widestWord(metrics, label.text)
                                                           : metrics.horizontalAdvance(label.text));
        measured.push_back(std::move(label));
    }
    const double room = double(stride) * granularity * stepPx;
    const long long factor = room > 0 ? count(std::ceil((needed + kLabelGap) / room)) : 1;
    const double spacing = room * double(factor);

    std::vector<Label> labels;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const double index = std::round(measured[i].value / (double(stride) * granularity));
        if (std::fmod(std::abs(index), double(factor)) != 0) continue;
        Label label = std::move(measured[i]);
        QSizeF size;
        if (axis.isWordWrapEnabled()) {
            const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, std::max(spacing - kLabelGap, 1.0), 1e6),
                                                        int(Qt::AlignHCenter | Qt::TextWordWrap), label.text);
            size = {std::max(spacing - kLabelGap, wrapped.width()), wrapped.height()};
        } else {
            size = {metrics.horizontalAdvance(label.text), metrics.height()};
        }
        label.rect = QRectF(QPointF(pixelX(label.value) - size.width() / 2, 0), size);
        if (label.text.isEmpty()) continue;
        labels.push_back(std::move(label));
    }
    if (axis.avoidFirstLastClipping() && !labels.empty()) {
        QRectF& firstRect = labels.front().rect;
        if (firstRect.left() < content.left()) firstRect.moveLeft(content.left());
        QRectF& lastRect = labels.back().rect;
        if (lastRect.right() > content.right()) lastRect.moveRight(content.right());
    }
    double height = 0;
    for (const Label& label : labels)
        height = std::max(height, label.rect.height());

    using Position = XAxis::LabelPosition;
    const Position position = axis.labelPosition();
    const bool top =
        position == Position::Top || position == Position::BothSided || position == Position::TopInside;
    const bool bottom =
        position == Position::Bottom || position == Position::BothSided || position == Position::BottomInside;
    const bool inside = position == Position::TopInside || position == Position::BottomInside;
    if (!inside) {
        if (top) topBand = height + kLabelGap;
        if (bottom) bottomBand = height + kLabelGap;
    }
    if (top) m_layout.xLabelsTop = labels;
    if (bottom) m_layout.xLabelsBottom = std::move(labels);
}

QRectF BarChartRenderer::layOut(const QRectF& contentRect, const QSizeF& viewSize)
{
    m_layout = Layout{};
    m_layout.viewSize = viewSize;
    m_layout.plot = contentRect;
    if (!hasContent() || !m_view) return m_layout.plot;
    m_extent = dataExtent();

    const YAxis& leftAxis = m_view->leftAxis();
    const YAxis& rightAxis = m_view->rightAxis();
    // Value axis labels take their width from a first guess of the range.
    auto labelWidth = [](const std::vector<Label>& labels) {
        double width = 0;
        for (const Label& label : labels)
            width = std::max(width, label.rect.width());
        return width > 0 ? width + kYLabelGap : 0;
    };
    const Range guess = rangeFor(leftAxis, contentRect.height(), true);
    const bool rightOwn = rightAxis.axisMinimum() || rightAxis.axisMaximum();
    const double leftWidth = labelWidth(yLabels(leftAxis, guess));
    const double rightWidth =
        labelWidth(yLabels(rightAxis, rightOwn ? rangeFor(rightAxis, contentRect.height(), true) : guess));
    QRectF plot = contentRect;
    plot.setLeft(std::min(plot.right(), plot.left() + leftWidth));
    plot.setRight(std::max(plot.left(), plot.right() - rightWidth));
    m_layout.plot = plot;

    double topBand = 0;
    double bottomBand = 0;
    layOutXLabels(contentRect, topBand, bottomBand);
    plot.setTop(std::min(plot.bottom(), plot.top() + topBand));
    plot.setBottom(std::max(plot.top(), plot.bottom() - bottomBand));
    m_layout.plot = plot;
    for (Label& label : m_layout.xLabelsTop) {
        const bool inside = m_view->xAxis().labelPosition() == XAxis::LabelPosition::TopInside;
        label.rect.moveTop(inside ? plot.top() + kLabelGap : plot.top() - kLabelGap - label.rect.height());
    }
    for (Label& label : m_layout.xLabelsBottom) {
        const bool inside = m_view->xAxis().labelPosition() == XAxis::LabelPosition::BottomInside;
        label.rect.moveTop(inside ? plot.bottom() - kLabelGap - label.rect.height()
                                  : plot.bottom() + kLabelGap);
    }

    m_layout.left = rangeFor(leftAxis, plot.height(), true);
    m_layout.right = rightOwn ? rangeFor(rightAxis, plot.height(), true) : m_layout.left;
    auto placeYLabels = [&](const YAxis& axis, const Range& range, bool left) {
        std::vector<Label> labels = yLabels(axis, range);
        for (Label& label : labels) {
            const double y =
                plot.bottom() - (label.value - range.min) / (range.max - range.min) * plot.height();
            const double x = left ? plot.left() - kYLabelGap - label.rect.width() : plot.right() + kYLabelGap;
            label.rect.moveTopLeft({x, y - label.rect.height() / 2});
        }
        return labels;
    };
    m_layout.leftLabels = placeYLabels(leftAxis, m_layout.left, true);
    m_layout.rightLabels = placeYLabels(rightAxis, m_layout.right, false);
    return plot;
}

void BarChartRenderer::apply(QChart& chart, const QColor& /*background*/)
{
    if (!hasContent()) return;
    QRectF plot = m_layout.plot;
    // An empty plot area would hand the layout back to Qt.
    plot.setWidth(std::max(plot.width(), 1.0));
    plot.setHeight(std::max(plot.height(), 1.0));
    if (chart.plotArea() != plot) chart.setPlotArea(plot);
    if (m_qtYAxis->min() != m_layout.left.min || m_qtYAxis->max() != m_layout.left.max)
        m_qtYAxis->setRange(m_layout.left.min, m_layout.left.max);
    const double xMax = double(m_slots) - 0.5;
    if (m_qtXAxis->min() != -0.5 || m_qtXAxis->max() != xMax) m_qtXAxis->setRange(-0.5, xMax);
}

void BarChartRenderer::paintBackground(QPainter& painter) const
{
    if (!hasContent() || !m_view) return;
    const QRectF& plot = m_layout.plot;
    const XAxis& xAxis = m_view->xAxis();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (xAxis.drawGridLines()) {
        painter.setPen(QPen(xAxis.gridColor(), 0));
        const auto& labels = m_layout.xLabelsBottom.empty() ? m_layout.xLabelsTop : m_layout.xLabelsBottom;
        for (const Label& label : labels) {
            const double x = pixelX(label.value);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    const YAxis& leftAxis = m_view->leftAxis();
    if (leftAxis.drawGridLines()) {
        painter.setPen(QPen(leftAxis.gridColor(), 0));
        const double interval =
            niceInterval((m_layout.left.max - m_layout.left.min) / std::max(1, leftAxis.labelCount()));
        int count = 0;
        for (double value = std::ceil(m_layout.left.min / interval) * interval;
             value <= m_layout.left.max && count < kMaxLabels; value += interval, ++count) {
            const double y = pixelY(value);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    if (xAxis.drawAxisLine()) {
        painter.setPen(QPen(xAxis.axisLineColor(), 0));
        const auto position = xAxis.labelPosition();
        const bool top = position == XAxis::LabelPosition::Top ||
                         position == XAxis::LabelPosition::TopInside ||
                         position == XAxis::LabelPosition::BothSided;
        const bool bottom = !top || position == XAxis::LabelPosition::BothSided;
        if (top) painter.drawLine(plot.topLeft(), plot.topRight());
        if (bottom) painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    }
    if (leftAxis.drawAxisLine()) {
        painter.setPen(QPen(leftAxis.axisLineColor(), 0));
        painter.drawLine(plot.topLeft(), plot.bottomLeft());
    }
    if (m_view->rightAxis().drawAxisLine()) {
        painter.setPen(QPen(m_view->rightAxis().axisLineColor(), 0));
        painter.drawLine(plot.topRight(), plot.bottomRight());
    }
    painter.restore();
}

void BarChartRenderer::paintZeroLine(QPainter& painter, const YAxis& axis, const Range& range) const
{
    if (!axis.drawZeroLine() || !(range.min <= 0 && range.max >= 0)) return;
    const QRectF& plot = m_layout.plot;
    const double y = plot.bottom() - (0 - range.min) / (range.max - range.min) * plot.height();
    const double width =
        std::isfinite(axis.zeroLineWidth()) ? std::clamp(axis.zeroLineWidth(), 0.0, 100.0) : 1.0;
    painter.setPen(QPen(axis.zeroLineColor(), width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
}

void BarChartRenderer::paintValueLabels(QPainter& painter) const
{
    const auto& sets = m_data->dataSets();
    const Viewport viewport(m_layout.plot, m_layout.viewSize);
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const BarDataSet& set = *sets[s];
        if (!set.drawValues()) continue;
        const QFontMetricsF metrics(set.valueFont());
        painter.setFont(set.valueFont());
        painter.setPen(set.valueTextColor());
        const bool totalOnly = set.drawStackTotalOnly();
        // A label that would overlap one already drawn (or come nearer to it than
        // x labels come to each other) is left out: on crowded
        // charts the labels that remain stay readable. Only the last few drawn
        // lie near enough to overlap.
        std::vector<QRectF> drawn;
        auto draw = [&](const QRectF& rect, const QString& text) {
            const auto recent = drawn.size() > kRecentLabels ? drawn.end() - kRecentLabels : drawn.begin();
            const QRectF apart = rect.adjusted(-kLabelGap, 0, kLabelGap, 0);
            if (std::any_of(recent, drawn.end(),
                            [&](const QRectF& other) { return other.intersects(apart); }))
                return;
            painter.drawText(rect, int(Qt::AlignCenter), text);
            drawn.push_back(rect);
        };
        auto drawAt = [&](const QString& text, double centreX, double y, bool above) {
            if (text.isEmpty()) return;
            const double width = metrics.horizontalAdvance(text);
            const double height = metrics.height();
            draw(QRectF(centreX - width / 2 - 1, above ? y - kValueGap - height : y + kValueGap, width + 2,
                        height),
                 text);
        };
        for (long long slot = 0; slot < m_slots; ++slot) {
            const int index = m_slotEntries[s][std::size_t(slot)];
            if (index < 0) continue;
            const BarEntry& entry = *set.entries()[std::size_t(index)];
            const double centre = centreX(slot);
            if (entry.isStacked() && !totalOnly) {
                double positive = 0;
                double negative = 0;
                for (double part : entry.yValues()) {
                    const auto value = usableValue(part);
                    if (!value) continue;
                    double& base = *value >= 0 ? positive : negative;
                    const QRectF segment = barRect(slot, base, base + *value);
                    base += *value;
                    const QString text = set.valueText(*value, entry, int(s), &viewport);
                    if (text.isEmpty()) continue;
                    const double width = metrics.horizontalAdvance(text) + 2;
                    const QPointF centre = segment.center();
                    draw(QRectF(centre.x() - width / 2, centre.y() - metrics.height() / 2, width,
                                metrics.height()),
                         text);
                }
                continue;
            }
            const auto value = usableValue(entry.y());
            if (!value) continue;
            const QString text = set.valueText(*value, entry, int(s), &viewport);
            if (*value >= 0)
                drawAt(text, centre, pixelY(entry.isStacked() ? entry.positiveSum() : *value), true);
            else
                drawAt(text, centre, pixelY(entry.isStacked() ? entry.negativeSum() : *value), false);
        }
    }
}

void BarChartRenderer::paintForeground(QPainter& painter) const
{
    if (!hasContent() || !m_view) return;
    const QRectF& plot = m_layout.plot;
    const auto& sets = m_data->dataSets();
    painter.save();

    painter.save();
    painter.setClipRect(plot, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const BarDataSet& set = *sets[s];
        if (set.isStacked() || set.colors().size() < 2) continue;
        for (long long slot = 0; slot < m_slots; ++slot) {
            const int index = m_slotEntries[s][std::size_t(slot)];
            if (index < 0) continue;
            const auto value = usableValue(set.entries()[std::size_t(index)]->y());
            if (!value || *value == 0) continue;
            painter.fillRect(barRect(slot, 0, *value), set.color(std::size_t(index)));
        }
    }
    painter.restore();

    paintZeroLine(painter, m_view->leftAxis(), m_layout.left);
    paintZeroLine(painter, m_view->rightAxis(), m_layout.right);
    paintValueLabels(painter);

    const XAxis& xAxis = m_view->xAxis();
    painter.setFont(xAxis.labelFont());
    painter.setPen(xAxis.labelTextColor());
    const int flags =
        int(Qt::AlignHCenter | Qt::AlignTop | (xAxis.isWordWrapEnabled() ? Qt::TextWordWrap : 0));
    for (const auto* labels : {&m_layout.xLabelsTop, &m_layout.xLabelsBottom}) {
        for (const Label& label : *labels)
            painter.drawText(label.rect, flags, label.text);
    }
    auto drawYLabels = [&](const YAxis& axis, const std::vector<Label>& labels, Qt::Alignment alignment) {
        painter.setFont(axis.labelFont());
        painter.setPen(axis.labelTextColor());
        for (const Label& label : labels)
            painter.drawText(label.rect, int(alignment | Qt::AlignVCenter), label.text);
    };
    drawYLabels(m_view->leftAxis(), m_layout.leftLabels, Qt::AlignRight);
    drawYLabels(m_view->rightAxis(), m_layout.rightLabels, Qt::AlignLeft);
    painter.restore();
}

std::optional<int> BarChartRenderer::stackIndexAt(const BarEntry& entry, double value) const
{
    const auto& parts = entry.yValues();
    std::optional<int> best;
    double bestDistance = INFINITY;
    bool bestHasLength = false;
    double positive = 0;
    double negative = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto part = usableValue(parts[i]);
        if (!part) continue;
        double& base = *part >= 0 ? positive : negative;
        const double from = std::min(base, base + *part);
        const double to = std::max(base, base + *part);
        base += *part;
        const double distance = value < from ? from - value : value > to ? value - to : 0;
        const bool hasLength = to > from;
        if (distance < bestDistance || (distance == bestDistance && hasLength && !bestHasLength)) {
            best = int(i);
            bestDistance = distance;
            bestHasLength = hasLength;
        }
    }
    return best;
}

std::optional<Highlight> BarChartRenderer::highlightAt(const QPointF& point) const
{
    if (!hasContent() || !m_view) return std::nullopt;
    const QRectF& plot = m_layout.plot;
    if (plot.width() <= 0 || plot.height() <= 0 || point.x() < plot.left() || point.x() > plot.right() ||
        point.y() < plot.top() || point.y() > plot.bottom())
        return std::nullopt;
    const long long slot =
        std::clamp<long long>((long long)std::floor((point.x() - plot.left()) / step()), 0, m_slots - 1);
    const double value = valueAtPixel(point.y());
    const auto& sets = m_data->dataSets();
    std::optional<std::size_t> chosen;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const int index = m_slotEntries[s][std::size_t(slot)];
        if (index < 0) continue;
        if (!chosen) chosen = s;
        // Of sets drawn over each other, the one whose bar holds the point.
        const BarEntry& entry = *sets[s]->entries()[std::size_t(index)];
        if (value >= entry.negativeSum() && value <= entry.positiveSum()) {
            chosen = s;
            break;
        }
    }
    if (!chosen) return std::nullopt;
    const BarDataSet& set = *sets[*chosen];
    const BarEntry& entry = *set.entries()[std::size_t(m_slotEntries[*chosen][std::size_t(slot)])];
    Highlight highlight{entry.x(), entry.y(), int(*chosen), std::nullopt};
    if (entry.isStacked()) highlight.stackIndex = stackIndexAt(entry, value);
    return highlight;
}

QRectF BarChartRenderer::barBounds(const BarEntry& entry) const
{
    const double width = m_data ? m_data->barWidth() * step() : 0;
    const double centre = std::isfinite(entry.x()) ? pixelX(std::round(entry.x() - m_x0) + m_x0) : NAN;
    const auto value = usableValue(entry.y());
    if (!value || !hasContent()) return {centre - width / 2, hasContent() ? pixelY(0) : NAN, width, NAN};
    const double top = pixelY(std::max(0.0, *value));
    const double bottom = pixelY(std::min(0.0, *value));
    return {centre - width / 2, top, width, bottom - top};
}

QList<LegendItem> BarChartRenderer::legendItems() const
{
    QList<LegendItem> items;
    if (!m_data) return items;
    for (const auto& set : m_data->dataSets()) {
        if (set->isStacked()) {
            const QStringList& labels = set->stackLabels();
            for (qsizetype i = 0; i < labels.size(); ++i) {
                if (!labels[i].isEmpty()) items.append({labels[i], set->color(std::size_t(i))});
            }
        } else if (set->label() && !set->label()->isEmpty()) {
            items.append({*set->label(), set->color(0)});
        }
    }
    return items;
}

} // namespace platform::charts
