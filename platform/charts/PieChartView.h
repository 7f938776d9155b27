#pragma once

#include "platform/charts/ChartView.h"
#include "platform/charts/PieData.h"

#include <QPointF>

namespace platform::charts {

class PieChartRenderer;

// A pie of PieData, starting at the top and going clockwise, with a hole, slice
// icons and optional labels. Other data draws as no data.
class PieChartView : public ChartView {
    Q_OBJECT

public:
    explicit PieChartView(QWidget* parent = nullptr);
    ~PieChartView() override;

    std::shared_ptr<PieData> pieData() const;

    // The hole's radius as a fraction of the pie's; its colour is drawn over the
    // hole (a transparent colour leaves the background visible).
    double holeRadiusFraction() const { return m_holeRadiusFraction; }
    void setHoleRadiusFraction(double fraction);
    QColor holeColor() const { return m_holeColor; }
    void setHoleColor(const QColor& color);

    // A ring around the hole out to this fraction of the pie's radius, drawn
    // over the slices in its colour.
    double transparentCircleRadiusFraction() const { return m_transparentCircleRadiusFraction; }
    void setTransparentCircleRadiusFraction(double fraction);
    QColor transparentCircleColor() const { return m_transparentCircleColor; }
    void setTransparentCircleColor(const QColor& color);

    // Slice labels, drawn mid-arc in the data set's entry-label colour.
    bool drawEntryLabels() const { return m_drawEntryLabels; }
    void setDrawEntryLabels(bool draw);
    QFont entryLabelFont() const { return m_entryLabelFont; }
    void setEntryLabelFont(const QFont& font);

    // Where a marker for a slice goes: mid-arc, halfway between the hole and the
    // rim, in view coordinates; none for a highlight that names no slice.
    std::optional<QPointF> markerPosition(const Highlight& highlight) const;

private:
    PieChartView(std::unique_ptr<PieChartRenderer> renderer, QWidget* parent);

    PieChartRenderer& pie() const;

    double m_holeRadiusFraction = 0.5;
    QColor m_holeColor{Qt::transparent};
    double m_transparentCircleRadiusFraction = 0;
    QColor m_transparentCircleColor{Qt::transparent};
    bool m_drawEntryLabels = true;
    QFont m_entryLabelFont;
};

} // namespace platform::charts
