#pragma once

#include <QColor>
#include <QFont>

namespace platform::charts {

// The legend: one coloured square and name per data set, stack part or slice,
// in a corner or along an edge of the chart. Off unless enabled.
class Legend {
public:
    enum class HorizontalAlignment { Left, Center, Right };
    enum class VerticalAlignment { Top, Center, Bottom };
    enum class Orientation { Horizontal, Vertical };

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    HorizontalAlignment horizontalAlignment() const { return m_horizontal; }
    void setHorizontalAlignment(HorizontalAlignment alignment) { m_horizontal = alignment; }
    VerticalAlignment verticalAlignment() const { return m_vertical; }
    void setVerticalAlignment(VerticalAlignment alignment) { m_vertical = alignment; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    // Side of each coloured square, in points.
    double formSize() const { return m_formSize; }
    void setFormSize(double size) { m_formSize = size; }

private:
    bool m_enabled = false;
    HorizontalAlignment m_horizontal = HorizontalAlignment::Left;
    VerticalAlignment m_vertical = VerticalAlignment::Bottom;
    Orientation m_orientation = Orientation::Horizontal;
    QFont m_font;
    QColor m_textColor{Qt::black};
    double m_formSize = 8;
};

} // namespace platform::charts
