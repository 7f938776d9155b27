#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace ZelmorUI {

// A colour swatch row that only shows colours (no picking).
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit ColorPicker(const QList<QColor>& colors = {}, QWidget* parent = nullptr);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> m_colors;
};

} // namespace ZelmorUI
