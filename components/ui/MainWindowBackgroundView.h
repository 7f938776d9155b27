#pragma once

#include <QWidget>

namespace ZelmorUI {

// The main window's content background in the window colour, with rounded
// corners when a corner radius is set; children are clipped to it.
class MainWindowBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit MainWindowBackgroundView(QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMask();
    double m_cornerRadius = 0;
};

} // namespace ZelmorUI
