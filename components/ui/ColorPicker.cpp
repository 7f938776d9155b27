#include "components/ui/ColorPicker.h"

#include <QMouseEvent>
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
        const QRect swatch(i * 18 + 2, (height() - side) / 2, side, side);
        painter.drawEllipse(swatch);
        if (m_selectable && m_selected.isValid() && m_colors[i] == m_selected) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(palette().color(QPalette::Text), 1.5));
            painter.drawEllipse(swatch.adjusted(-2, -2, 2, 2));
        }
    }
}

void ColorPicker::setSelectable(bool selectable)
{
    m_selectable = selectable;
    setAttribute(Qt::WA_TransparentForMouseEvents, !selectable);
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    update();
}

void ColorPicker::setSelectedColor(const QColor& color)
{
    m_selected = color;
    update();
}

int ColorPicker::swatchAt(const QPoint& point) const
{
    const int index = point.x() / 18;
    return point.x() >= 0 && index < m_colors.size() ? index : -1;
}

void ColorPicker::mousePressEvent(QMouseEvent* event)
{
    const int index = m_selectable ? swatchAt(event->position().toPoint()) : -1;
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_selected = m_colors[index];
    update();
    Q_EMIT colorSelected(m_selected);
}

} // namespace ZelmorUI
