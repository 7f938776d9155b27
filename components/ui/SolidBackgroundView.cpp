#include "components/ui/SolidBackgroundView.h"

#include "components/ui/Appearance.h"

#include <QPainter>

namespace ZelmorUI {

SolidBackgroundView::SolidBackgroundView(const QColor& backgroundColor, QWidget* parent)
    : QWidget(parent), m_color(backgroundColor)
{
}

void SolidBackgroundView::setBackgroundColor(const QColor& color)
{
    m_color = color;
    update();
}

SolidBackgroundView* SolidBackgroundView::separator(const QColor& backgroundColor, int dimension,
                                                    Qt::Orientation orientation)
{
    auto* line = new SolidBackgroundView(backgroundColor);
    line->m_lineThickness = std::max(dimension, 1);
    line->m_orientation = orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal; // applied below
    line->setOrientation(orientation);
    return line;
}

void SolidBackgroundView::setOrientation(Qt::Orientation orientation)
{
    if (m_lineThickness == 0 || orientation == m_orientation) return;
    m_orientation = orientation;
    if (orientation == Qt::Horizontal) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(m_lineThickness);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(m_lineThickness);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void SolidBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color.isValid() ? m_color : Appearance::colors().separator);
}

} // namespace ZelmorUI
