#pragma once

#include "platform/charts/AxisValueFormatter.h"

#include <QColor>
#include <QFont>

#include <memory>

namespace platform::charts {

// What the x and the value axes share: labels, the axis line and grid lines,
// each drawn only when switched on.
class Axis {
public:
    Axis();
    virtual ~Axis();

    bool drawLabels() const { return m_drawLabels; }
    void setDrawLabels(bool draw) { m_drawLabels = draw; }
    bool drawAxisLine() const { return m_drawAxisLine; }
    void setDrawAxisLine(bool draw) { m_drawAxisLine = draw; }
    bool drawGridLines() const { return m_drawGridLines; }
    void setDrawGridLines(bool draw) { m_drawGridLines = draw; }

    QFont labelFont() const { return m_labelFont; }
    void setLabelFont(const QFont& font) { m_labelFont = font; }
    QColor labelTextColor() const { return m_labelTextColor; }
    void setLabelTextColor(const QColor& color) { m_labelTextColor = color; }
    QColor axisLineColor() const { return m_axisLineColor; }
    void setAxisLineColor(const QColor& color) { m_axisLineColor = color; }
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& color) { m_gridColor = color; }

    // None: labels are plain numbers.
    const std::shared_ptr<AxisValueFormatter>& valueFormatter() const { return m_valueFormatter; }
    void setValueFormatter(std::shared_ptr<AxisValueFormatter> formatter)
    {
        m_valueFormatter = std::move(formatter);
    }
    // The label of a value, through the formatter when there is one.
    QString labelText(double value) const;

private:
    bool m_drawLabels = true;
    bool m_drawAxisLine = true;
    bool m_drawGridLines = true;
    QFont m_labelFont;
    QColor m_labelTextColor{Qt::black};
    QColor m_axisLineColor{Qt::gray};
    QColor m_gridColor{Qt::lightGray};
    std::shared_ptr<AxisValueFormatter> m_valueFormatter;
};

} // namespace platform::charts
