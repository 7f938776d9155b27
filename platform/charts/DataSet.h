#pragma once

#include "platform/charts/ValueFormatter.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

namespace platform::charts {

class Entry;

// What bar and pie data sets share: an optional label (absent is not the same
// as empty), colours, and how value labels are drawn.
class DataSet {
public:
    DataSet();
    virtual ~DataSet();

    const std::optional<QString>& label() const { return m_label; }
    void setLabel(std::optional<QString> label) { m_label = std::move(label); }

    // Never empty: setting no colours keeps one default colour.
    const QList<QColor>& colors() const { return m_colors; }
    void setColors(QList<QColor> colors);
    void setColor(const QColor& color) { setColors({color}); }
    // Colour i, cycling through the list.
    QColor color(std::size_t index) const;

    // None: plain numbers.
    const std::shared_ptr<ValueFormatter>& valueFormatter() const { return m_valueFormatter; }
    void setValueFormatter(std::shared_ptr<ValueFormatter> formatter)
    {
        m_valueFormatter = std::move(formatter);
    }
    // The label of a value as the chart draws it (with its viewport) or as
    // callers ask for it (without).
    QString valueText(double value, const Entry& entry, int dataSetIndex,
                      const class Viewport* viewport) const;

    QFont valueFont() const { return m_valueFont; }
    void setValueFont(const QFont& font) { m_valueFont = font; }
    QColor valueTextColor() const { return m_valueTextColor; }
    void setValueTextColor(const QColor& color) { m_valueTextColor = color; }
    bool drawValues() const { return m_drawValues; }
    void setDrawValues(bool draw) { m_drawValues = draw; }

    virtual std::size_t entryCount() const = 0;
    virtual std::shared_ptr<Entry> entryAt(std::size_t index) const = 0;

private:
    std::optional<QString> m_label;
    QList<QColor> m_colors;
    std::shared_ptr<ValueFormatter> m_valueFormatter;
    QFont m_valueFont;
    QColor m_valueTextColor{Qt::black};
    bool m_drawValues = true;
};

} // namespace platform::charts
