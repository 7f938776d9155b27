#include "components/legacy/ZRPlusOutlineViewRowView.h"

#include <QPainter>

namespace ZelmorLegacy {

ZRPlusOutlineViewRowView::ZRPlusOutlineViewRowView() = default;
ZRPlusOutlineViewRowView::~ZRPlusOutlineViewRowView() = default;

QRect ZRPlusOutlineViewRowView::plusRect(const QRect& rowRect) const
{
    const QSize size = plusIconSize();
    return {rowRect.right() - size.width() + 1, rowRect.center().y() - size.height() / 2, size.width(),
            size.height()};
}

bool ZRPlusOutlineViewRowView::handleClick(const QPoint& point, const QRect& rowRect) const
{
    if (!m_showsPlus || !m_clickBlock || !plusRect(rowRect).contains(point)) return false;
    // A copy: the block may replace itself.
    const std::function<void()> block = m_clickBlock;
    block();
    return true;
}

void ZRPlusOutlineViewRowView::paint(QPainter& painter, const QRect& rowRect, const QPalette& palette) const
{
    if (!m_showsPlus) return;
    const QRect rect = plusRect(rowRect).adjusted(4, 3, -4, -3);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::PlaceholderText), 1.5));
    const QPointF center = QRectF(rect).center();
    const double half = std::min(rect.width(), rect.height()) / 2.0;
    painter.drawLine(QPointF(center.x() - half, center.y()), QPointF(center.x() + half, center.y()));
    painter.drawLine(QPointF(center.x(), center.y() - half), QPointF(center.x(), center.y() + half));
    painter.restore();
}

} // namespace ZelmorLegacy
