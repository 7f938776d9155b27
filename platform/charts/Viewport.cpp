#include "platform/charts/Viewport.h"

namespace platform::charts {

Viewport::Viewport(const QRectF& contentRect, const QSizeF& chartSize)
    : m_contentRect(contentRect), m_chartSize(chartSize)
{
}

} // namespace platform::charts
