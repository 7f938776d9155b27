#include "components/ui/MainWindowBackgroundView.h"

#include "components/ui/Appearance.h"

#include <QPainter>
#include <QPainterPath>

namespace ZelmorUI {

MainWindowBackgroundView::MainWindowBackgroundView(QWidget* parent) : QWidget(parent) {}

void MainWindowBackgroundView::setCornerRadius(double radius)
{
    m_cornerRadius = std::max(radius, 0.0);
    updateMask();
    update();
}

void MainWindowBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, Appearance::colors().windowBackground);
}

void MainWindowBackgroundView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void MainWindowBackgroundView::updateMask()
{
    if (m_cornerRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace ZelmorUI
