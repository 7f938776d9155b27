#include "platform/charts/PieEntry.h"

#include <cmath>

namespace platform::charts {

PieEntry::PieEntry(double value, std::optional<QString> label, QImage icon, std::any data)
    : Entry(0, value, std::move(data)), m_label(std::move(label)), m_icon(std::move(icon))
{
}

QSizeF PieEntry::drawnIconSize() const
{
    if (m_icon.isNull()) return {};
    const QSizeF size = m_iconSize ? *m_iconSize : m_icon.deviceIndependentSize();
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0 ||
        size.height() <= 0)
        return {};
    return size;
}

} // namespace platform::charts
