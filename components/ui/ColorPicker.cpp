#include "components/ui/ColorPicker.h"

#include <QPainter>

namespace ZelmorUI {

ColorPicker::ColorPicker(const QList<QColor>& colors, QWidget* parent) : QWidget(parent), m_colors(colors)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ColorPicker::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    updateGeometry();
    update();
}

QSize ColorPicker::sizeHint() const
{
    return QSize(int(m_colors.size()) * 18, 14);
}

void ColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(height(), 14);
    for (int i = 0; i < m_colors.size(); ++i) {
        painter.setBrush(m_colors[i]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(i * 18 + 2, (height() - side) / 2, side, side));
    }
}

} // namespace ZelmorUI
