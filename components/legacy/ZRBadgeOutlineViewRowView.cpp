#include "components/legacy/ZRBadgeOutlineViewRowView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace ZelmorLegacy {

ZRBadgeOutlineViewRowView::ZRBadgeOutlineViewRowView()
{
    m_font.setPointSizeF(m_font.pointSizeF() > 0 ? m_font.pointSizeF() * 0.9 : 9);
}

ZRBadgeOutlineViewRowView::~ZRBadgeOutlineViewRowView() = default;

void ZRBadgeOutlineViewRowView::setBadgeValue(const std::optional<QString>& value)
{
    m_badgeValue = value && !value->isEmpty() ? value : std::nullopt;
}

void ZRBadgeOutlineViewRowView::setFont(const QFont& font)
{
    m_font = font;
}

QSize ZRBadgeOutlineViewRowView::badgeSize() const
{
    if (!m_badgeValue) return {0, 0};
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(*m_badgeValue) + 2 * horizontalPadding + trailingInset,
            metrics.height() + 2};
}

QRect ZRBadgeOutlineViewRowView::badgeRect(const QRect& rowRect) const
{
    const QSize size = badgeSize();
    if (size.isEmpty()) return {};
    const int width = size.width() - trailingInset;
    return {rowRect.right() - trailingInset - width + 1, rowRect.center().y() - size.height() / 2, width,
            size.height()};
}

void ZRBadgeOutlineViewRowView::paint(QPainter& painter, const QRect& rowRect, const QPalette& palette,
                                      bool selected) const
{
    const QRect rect = badgeRect(rowRect);
    if (rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette.color(selected ? QPalette::HighlightedText : QPalette::Mid);
    fill.setAlphaF(selected ? 0.25 : 0.35);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    painter.fillPath(path, fill);
    painter.setFont(m_font);
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Plain text: a badge never interprets markup.
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, *m_badgeValue);
    painter.restore();
}

} // namespace ZelmorLegacy
