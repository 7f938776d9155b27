#pragma once

#include "platform/charts/ChartData.h"
#include "platform/charts/Highlight.h"
#include "platform/charts/Legend.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace platform::charts {

class ChartRenderer;
class ChartSurface;

// A chart on a plain widget: draws its data, or its no-data text while there is
// none (no data, or data without entries). Nothing of it is drawn behind the
// chart, so the parent's background shows through.
//
// Everything the chart draws is laid out from the current settings whenever it
// draws or is asked for geometry; after changing the data's entries, call
// dataChanged() (setData and clear do).
class ChartView : public QWidget {
    Q_OBJECT

public:
    ~ChartView() override;

    const std::shared_ptr<ChartData>& data() const { return m_data; }
    void setData(std::shared_ptr<ChartData> data);
    void clear();
    // Takes the data in again; subclasses that keep state about what is shown
    // extend it, calling this first.
    virtual void dataChanged();
    // True when the chart has entries to draw.
    bool hasContent() const;

    QString noDataText() const { return m_noDataText; }
    void setNoDataText(const QString& text);
    QFont noDataFont() const { return m_noDataFont; }
    void setNoDataFont(const QFont& font);
    QColor noDataTextColor() const { return m_noDataTextColor; }
    void setNoDataTextColor(const QColor& color);
    // How the lines of the no-data text align within their block, which is
    // centred in the view.
    Qt::Alignment noDataTextAlignment() const { return m_noDataAlignment; }
    void setNoDataTextAlignment(Qt::Alignment alignment);

    // A short text at the bottom right; none draws nothing.
    std::optional<QString> descriptionText() const { return m_descriptionText; }
    void setDescriptionText(std::optional<QString> text);
    QFont descriptionFont() const { return m_descriptionFont; }
    void setDescriptionFont(const QFont& font);
    QColor descriptionTextColor() const { return m_descriptionTextColor; }
    void setDescriptionTextColor(const QColor& color);

    Legend& legend() { return m_legend; }
    const Legend& legend() const { return m_legend; }

    // Interaction switches, kept for the callers that read them; the view itself
    // neither zooms, highlights nor rotates.
    bool isHighlightPerTapEnabled() const { return m_highlightPerTap; }
    void setHighlightPerTapEnabled(bool enabled) { m_highlightPerTap = enabled; }
    bool isHighlightPerDragEnabled() const { return m_highlightPerDrag; }
    void setHighlightPerDragEnabled(bool enabled) { m_highlightPerDrag = enabled; }
    bool isDoubleTapToZoomEnabled() const { return m_doubleTapToZoom; }
    void setDoubleTapToZoomEnabled(bool enabled) { m_doubleTapToZoom = enabled; }
    bool isRotationEnabled() const { return m_rotation; }
    void setRotationEnabled(bool enabled) { m_rotation = enabled; }

    // Room kept below everything else, in points.
    double extraBottomOffset() const { return m_extraBottomOffset; }
    void setExtraBottomOffset(double offset);

    // The plot area as laid out now, in view coordinates, and its distance from
    // the view's left and top edges.
    QRectF plotArea() const;
    double contentOffsetLeft() const { return plotArea().left(); }
    double contentOffsetTop() const { return plotArea().top(); }

    // The entry under a point of the view, or none.
    std::optional<Highlight> highlightAt(const QPointF& point) const;

    // Hover hooks are called while tracking is on and the window is active.
    bool isHoverTrackingEnabled() const { return m_hoverTracking; }
    void setHoverTrackingEnabled(bool enabled);

    // Draws the chart laid out at the target's size into the target, with
    // everything the screen shows; the on-screen layout is left as it was.
    // Works for a view that was never shown. A target that is not positive and
    // finite, or wider or taller than 10⁶ points, draws nothing.
    void render(QPainter& painter, const QRectF& target);
    // The chart at points × scale pixels, at that pixel ratio, on a transparent
    // image; a null image for sizes or scales that are not positive and finite
    // or too large for an image.
    QImage toImage(const QSizeF& points, double scale);

protected:
    ChartView(std::unique_ptr<ChartRenderer> renderer, QWidget* parent);

    ChartRenderer& renderer() const { return *m_renderer; }
    // Draws the chart again after a setting changed.
    void refresh();

    // Called once for every change of the view's geometry.
    virtual void frameChanged() {}
    virtual void hoverEntered(const QPointF& /*point*/) {}
    virtual void hoverMoved(const QPointF& /*point*/) {}
    virtual void hoverLeft() {}

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class ChartSurface;

    // Lays the chart out for a view of this size; returns the plot area.
    QRectF layOut(const QSizeF& size) const;
    // Hands the layout to the drawing surface (before it draws at this size).
    void applyLayout(const QSizeF& size);
    void paintBackground(QPainter& painter);
    void paintForeground(QPainter& painter, const QSizeF& size);
    void paintNoData(QPainter& painter, const QSizeF& size) const;
    void paintLegend(QPainter& painter, const QSizeF& size) const;
    void paintDescription(QPainter& painter, const QSizeF& size) const;
    // The view minus the legend's band and the extra bottom offset.
    QRectF contentRect(const QSizeF& size) const;
    QSizeF legendSize() const;
    QRectF legendRect(const QSizeF& size) const;
    void frameMaybeChanged();
    void endHover();
    bool tracksHover() const;

    std::unique_ptr<ChartRenderer> m_renderer;
    ChartSurface* m_surface;
    std::shared_ptr<ChartData> m_data;

    QString m_noDataText;
    QFont m_noDataFont;
    QColor m_noDataTextColor{Qt::black};
    Qt::Alignment m_noDataAlignment = Qt::AlignLeft;
    std::optional<QString> m_descriptionText;
    QFont m_descriptionFont;
    QColor m_descriptionTextColor{Qt::black};
    Legend m_legend;
    bool m_highlightPerTap = true;
    bool m_highlightPerDrag = true;
    bool m_doubleTapToZoom = true;
    bool m_rotation = true;
    double m_extraBottomOffset = 0;
    bool m_hoverTracking = false;
    bool m_hovering = false;
    QRect m_lastGeometry;
};

} // namespace platform::charts
