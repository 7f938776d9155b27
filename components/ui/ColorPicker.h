#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace ZelmorUI {

// A colour swatch row. It only shows colours unless made selectable; then a click
// on a swatch selects it.
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit ColorPicker(const QList<QColor>& colors = {}, QWidget* parent = nullptr);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    QSize sizeHint() const override;

    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);
    // Invalid when no swatch is selected.
    QColor selectedColor() const { return m_selected; }
    void setSelectedColor(const QColor& color);
    // The swatch under a point, -1 for none.
    int swatchAt(const QPoint& point) const;

Q_SIGNALS:
    void colorSelected(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<QColor> m_colors;
    bool m_selectable = false;
    QColor m_selected;
};

} // namespace ZelmorUI
