#pragma once

#include <QRectF>
#include <QSizeF>

namespace platform::charts {

// The chart's drawing area as the renderer laid it out: passed to value
// formatters while the chart draws its own labels (callers that ask for a text
// pass none).
class Viewport {
public:
    Viewport() = default;
    Viewport(const QRectF& contentRect, const QSizeF& chartSize);

    QRectF contentRect() const { return m_contentRect; }
    QSizeF chartSize() const { return m_chartSize; }
    double offsetLeft() const { return m_contentRect.left(); }
    double offsetTop() const { return m_contentRect.top(); }
    double offsetRight() const { return m_chartSize.width() - m_contentRect.right(); }
    double offsetBottom() const { return m_chartSize.height() - m_contentRect.bottom(); }

private:
    QRectF m_contentRect;
    QSizeF m_chartSize;
};

} // namespace platform::charts
