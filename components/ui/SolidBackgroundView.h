#pragma once

#include <QColor>
#include <QWidget>

namespace ZelmorUI {

// A view filled with one colour; separator() makes a thin line of it.
class SolidBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit SolidBackgroundView(const QColor& backgroundColor = {}, QWidget* parent = nullptr);

    QColor backgroundColor() const { return m_color; }
    void setBackgroundColor(const QColor& color);

    // A line `dimension` pixels thick: horizontal lines span the width, vertical
    // ones the height. No colour: the theme's separator colour.
    static SolidBackgroundView* separator(const QColor& backgroundColor = {}, int dimension = 1,
                                          Qt::Orientation orientation = Qt::Horizontal);
    // Turns a separator made by separator() to run the other way; nothing for other views.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_lineThickness = 0; // 0: not a separator
    Qt::Orientation m_orientation = Qt::Horizontal;
};

} // namespace ZelmorUI
