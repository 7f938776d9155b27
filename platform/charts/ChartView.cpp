#include "platform/charts/ChartView.h"

#include "platform/charts/ChartRenderer.h"
#include "platform/charts/ChartSurface.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QtCharts/QChart>

#include <algorithm>
#include <cmath>

namespace platform::charts {

namespace {

constexpr double kLegendSpacing = 4;  // between a square and its name, and around the legend
constexpr double kLegendItemGap = 10; // between the items of a horizontal legend
constexpr double kDescriptionInset = 4;
constexpr double kMaxImageSide = 16384;
constexpr double kMaxImagePixels = 64.0 * 1024 * 1024;

// A target the chart can be laid out for: positive, and no larger than any
// picture or screen needs.
bool usableRect(const QRectF& rect)
{
    constexpr double kMaxSide = 1e6;
    if (rect.width() > kMaxSide || rect.height() > kMaxSide) return false;
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height()) && rect.width() > 0 && rect.height() > 0;
}

} // namespace

ChartView::ChartView(std::unique_ptr<ChartRenderer> renderer, QWidget* parent)
    : QWidget(parent), m_renderer(std::move(renderer)), m_surface(new ChartSurface(*this)),
      m_noDataText(QCoreApplication::translate("platform::charts::ChartView", "No chart data available.",
                                               "Text of a chart that has nothing to show."))
{
    m_surface->setGeometry(rect());
    m_renderer->rebuild(*m_surface->chart(), nullptr);
}

ChartView::~ChartView()
{
    // The surface calls back into this view and its renderer: it goes first.
    delete m_surface;
}

void ChartView::setData(std::shared_ptr<ChartData> data)
{
    m_data = std::move(data);
    dataChanged();
}

void ChartView::clear()
{
    m_data.reset();
    dataChanged();
}

void ChartView::dataChanged()
{
    m_renderer->rebuild(*m_surface->chart(), m_data);
    refresh();
}

void ChartView::refresh()
{
    m_surface->viewport()->update();
}

bool ChartView::hasContent() const
{
    return m_renderer->hasContent();
}

void ChartView::setNoDataText(const QString& text)
{
    m_noDataText = text;
    refresh();
}

void ChartView::setNoDataFont(const QFont& font)
{
    m_noDataFont = font;
    refresh();
}

void ChartView::setNoDataTextColor(const QColor& color)
{
    m_noDataTextColor = color;
    refresh();
}

void ChartView::setNoDataTextAlignment(Qt::Alignment alignment)
{
    m_noDataAlignment = alignment & Qt::AlignHorizontal_Mask;
    refresh();
}

void ChartView::setDescriptionText(std::optional<QString> text)
{
    m_descriptionText = std::move(text);
    refresh();
}

void ChartView::setDescriptionFont(const QFont& font)
{
    m_descriptionFont = font;
    refresh();
}

void ChartView::setDescriptionTextColor(const QColor& color)
{
    m_descriptionTextColor = color;
    refresh();
}

void ChartView::setExtraBottomOffset(double offset)
{
    m_extraBottomOffset = std::isfinite(offset) ? std::max(0.0, offset) : 0;
    refresh();
}

QRectF ChartView::plotArea() const
{
    return layOut(QSizeF(size()));
}

std::optional<Highlight> ChartView::highlightAt(const QPointF& point) const
{
    if (!hasContent() || !std::isfinite(point.x()) || !std::isfinite(point.y())) return std::nullopt;
    layOut(QSizeF(size()));
    return m_renderer->highlightAt(point);
}

void ChartView::setHoverTrackingEnabled(bool enabled)
{
    m_hoverTracking = enabled;
    setMouseTracking(enabled);
    if (!enabled) endHover();
}

void ChartView::render(QPainter& painter, const QRectF& target)
{
    if (!usableRect(target)) return;
    const QSizeF size = target.size();
    QChart* chart = m_surface->chart();
    const QRectF previous = chart->geometry();
    const QRectF laidOut(QPointF(), size);
    if (previous != laidOut) chart->setGeometry(laidOut);
    applyLayout(size);

    painter.save();
    painter.translate(target.topLeft());
    painter.setClipRect(QRectF(QPointF(), size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    m_surface->scene()->render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size),
                               Qt::IgnoreAspectRatio);
    paintForeground(painter, size);
    painter.restore();

    // Laying 20 000 bars out again costs as much as drawing them: a view that is
    // not on screen keeps the picture's layout until it is shown.
    if (previous == laidOut || !isVisible()) return;
    chart->setGeometry(previous);
    applyLayout(previous.size());
}

QImage ChartView::toImage(const QSizeF& points, double scale)
{
    if (!usableRect(QRectF(QPointF(), points)) || !std::isfinite(scale) || scale <= 0) return {};
    const double width = std::floor(points.width() * scale);
    const double height = std::floor(points.height() * scale);
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(), points));
    return image;
}

QRectF ChartView::layOut(const QSizeF& size) const
{
    return m_renderer->layOut(contentRect(size), size);
}

void ChartView::applyLayout(const QSizeF& size)
{
    layOut(size);
    QChart* chart = m_surface->chart();
    m_renderer->apply(*chart, palette().color(QPalette::Window));
    // Qt lays the chart out on its next event otherwise; pictures need it now.
    if (chart->layout()) chart->layout()->activate();
}

void ChartView::paintBackground(QPainter& painter)
{
    if (hasContent()) m_renderer->paintBackground(painter);
}

void ChartView::paintForeground(QPainter& painter, const QSizeF& size)
{
    if (!hasContent()) {
        paintNoData(painter, size);
        return;
    }
    m_renderer->paintForeground(painter);
    paintLegend(painter, size);
    paintDescription(painter, size);
}

void ChartView::paintNoData(QPainter& painter, const QSizeF& size) const
{
    if (m_noDataText.isEmpty()) return;
    const QStringList lines = m_noDataText.split(QLatin1Char('\n'));
    const QFontMetricsF metrics(m_noDataFont);
    double blockWidth = 0;
    for (const QString& line : lines)
        blockWidth = std::max(blockWidth, metrics.horizontalAdvance(line));
    const double lineHeight = metrics.height();
    const double blockHeight = lineHeight * double(lines.size());
    const double left = (size.width() - blockWidth) / 2;
    double top = (size.height() - blockHeight) / 2;
    painter.save();
    painter.setFont(m_noDataFont);
    painter.setPen(m_noDataTextColor);
    for (const QString& line : lines) {
        painter.drawText(QRectF(left, top, blockWidth, lineHeight), int(m_noDataAlignment | Qt::AlignVCenter),
                         line);
        top += lineHeight;
    }
    painter.restore();
}

QSizeF ChartView::legendSize() const
{
    if (!m_legend.isEnabled()) return {};
    const QList<LegendItem> items = m_renderer->legendItems();
    if (items.isEmpty()) return {};
    const QFontMetricsF metrics(m_legend.font());
    const double form = std::max(0.0, m_legend.formSize());
    const double lineHeight = std::max(metrics.height(), form);
    if (m_legend.orientation() == Legend::Orientation::Vertical) {
        double width = 0;
        for (const LegendItem& item : items)
            width = std::max(width, metrics.horizontalAdvance(item.label));
        return {form + kLegendSpacing + width + 2 * kLegendSpacing,
                lineHeight * double(items.size()) + 2 * kLegendSpacing};
    }
    double width = 0;
    for (const LegendItem& item : items)
        width += form + kLegendSpacing + metrics.horizontalAdvance(item.label);
    width += kLegendItemGap * double(items.size() - 1);
    return {width + 2 * kLegendSpacing, lineHeight + 2 * kLegendSpacing};
}

QRectF ChartView::legendRect(const QSizeF& size) const
{
    const QSizeF legend = legendSize().boundedTo(size);
    if (legend.isEmpty()) return {};
    double x = 0;
    switch (m_legend.horizontalAlignment()) {
    case Legend::HorizontalAlignment::Left:
        x = 0;
        break;
    case Legend::HorizontalAlignment::Center:
        x = (size.width() - legend.width()) / 2;
        break;
    case Legend::HorizontalAlignment::Right:
        x = size.width() - legend.width();
        break;
    }
    double y = 0;
    switch (m_legend.verticalAlignment()) {
    case Legend::VerticalAlignment::Top:
        y = 0;
        break;
    case Legend::VerticalAlignment::Center:
        y = (size.height() - legend.height()) / 2;
        break;
    case Legend::VerticalAlignment::Bottom:
        y = size.height() - legend.height();
        break;
    }
    return {QPointF(x, y), legend};
}

QRectF ChartView::contentRect(const QSizeF& size) const
{
    QRectF content(QPointF(), size);
    const QRectF legend = legendRect(size);
    if (!legend.isEmpty()) {
        // A legend along an edge takes its band from the chart; one in the middle
        // lies over it.
        const bool vertical = m_legend.orientation() == Legend::Orientation::Vertical;
        const auto h = m_legend.horizontalAlignment();
        const auto v = m_legend.verticalAlignment();
        if (vertical && h == Legend::HorizontalAlignment::Left)
            content.setLeft(legend.right());
        else if (vertical && h == Legend::HorizontalAlignment::Right)
            content.setRight(legend.left());
        else if (v == Legend::VerticalAlignment::Top)
            content.setTop(legend.bottom());
        else if (v == Legend::VerticalAlignment::Bottom)
            content.setBottom(legend.top());
        else if (h == Legend::HorizontalAlignment::Left)
            content.setLeft(legend.right());
        else if (h == Legend::HorizontalAlignment::Right)
            content.setRight(legend.left());
    }
    content.setBottom(content.bottom() - m_extraBottomOffset);
    if (content.width() < 0) content.setWidth(0);
    if (content.height() < 0) content.setHeight(0);
    return content;
}

void ChartView::paintLegend(QPainter& painter, const QSizeF& size) const
{
    const QRectF rect = legendRect(size);
    if (rect.isEmpty()) return;
    const QList<LegendItem> items = m_renderer->legendItems();
    const QFontMetricsF metrics(m_legend.font());
    const double form = std::max(0.0, m_legend.formSize());
    const double lineHeight = std::max(metrics.height(), form);
    const bool vertical = m_legend.orientation() == Legend::Orientation::Vertical;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(m_legend.font());
    double x = rect.left() + kLegendSpacing;
    double y = rect.top() + kLegendSpacing;
    for (const LegendItem& item : items) {
        const double textWidth = metrics.horizontalAdvance(item.label);
        painter.fillRect(QRectF(x, y + (lineHeight - form) / 2, form, form), item.color);
        painter.setPen(m_legend.textColor());
        painter.drawText(QRectF(x + form + kLegendSpacing, y, textWidth + 1, lineHeight),
                         int(Qt::AlignLeft | Qt::AlignVCenter), item.label);
        if (vertical)
            y += lineHeight;
        else
            x += form + kLegendSpacing + textWidth + kLegendItemGap;
    }
    painter.restore();
}

void ChartView::paintDescription(QPainter& painter, const QSizeF& size) const
{
    if (!m_descriptionText || m_descriptionText->isEmpty()) return;
    const QFontMetricsF metrics(m_descriptionFont);
    const QRectF rect(kDescriptionInset, size.height() - kDescriptionInset - metrics.height(),
                      size.width() - 2 * kDescriptionInset, metrics.height());
    painter.save();
    painter.setFont(m_descriptionFont);
    painter.setPen(m_descriptionTextColor);
    painter.drawText(rect, int(Qt::AlignRight | Qt::AlignVCenter), *m_descriptionText);
    painter.restore();
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_surface->setGeometry(rect());
    frameMaybeChanged();
}

void ChartView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    frameMaybeChanged();
}

void ChartView::frameMaybeChanged()
{
    // A move and a resize of one geometry change arrive as two events.
    if (geometry() == m_lastGeometry) return;
    m_lastGeometry = geometry();
    frameChanged();
}

bool ChartView::tracksHover() const
{
    return m_hoverTracking && isActiveWindow();
}

void ChartView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!tracksHover()) return;
    m_hovering = true;
    hoverEntered(event->position());
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!tracksHover()) return;
    if (!m_hovering) {
        // The window became active with the pointer already inside.
        m_hovering = true;
        hoverEntered(event->position());
        return;
    }
    hoverMoved(event->position());
}

void ChartView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    endHover();
}

void ChartView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) endHover();
    if (event->type() == QEvent::PaletteChange) refresh();
}

void ChartView::endHover()
{
    if (!m_hovering) return;
    m_hovering = false;
    hoverLeft();
}

} // namespace platform::charts
