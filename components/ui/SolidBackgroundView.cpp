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
    const int thickness = std::max(dimension, 1);
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(thickness);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        line->setFixedWidth(thickness);
        line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    return line;
}

void SolidBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color.isValid() ? m_color : Appearance::colors().separator);
}

} // namespace ZelmorUI
