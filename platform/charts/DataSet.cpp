#include "platform/charts/DataSet.h"

#include "platform/charts/NumberText.h"

namespace platform::charts {

namespace {
const QColor kDefaultColor(140, 234, 255);
}

DataSet::DataSet() : m_colors{kDefaultColor} {}

DataSet::~DataSet() = default;

void DataSet::setColors(QList<QColor> colors)
{
    m_colors = colors.isEmpty() ? QList<QColor>{kDefaultColor} : std::move(colors);
}

QColor DataSet::color(std::size_t index) const
{
    return m_colors.at(qsizetype(index % std::size_t(m_colors.size())));
}

QString DataSet::valueText(double value, const Entry& entry, int dataSetIndex, const Viewport* viewport) const
{
    if (m_valueFormatter) return m_valueFormatter->text(value, entry, dataSetIndex, viewport);
    return numberText(value);
}

} // namespace platform::charts
