#include "platform/charts/Axis.h"

#include "platform/charts/NumberText.h"

namespace platform::charts {

Axis::Axis() = default;

Axis::~Axis() = default;

QString Axis::labelText(double value) const
{
    if (m_valueFormatter) return m_valueFormatter->text(value, this);
    return numberText(value);
}

} // namespace platform::charts
