#pragma once

#include "platform/charts/Entry.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

namespace platform::charts {

// A slice: its value, an optional label and an optional icon drawn mid-arc at
// iconSize points (the image's own size in points when unset; a side of 0 or
// less draws nothing).
class PieEntry : public Entry {
public:
    explicit PieEntry(double value, std::optional<QString> label = {}, QImage icon = {}, std::any data = {});

    double value() const { return y(); }
    void setValue(double value) { setYValue(value); }

    const std::optional<QString>& label() const { return m_label; }
    void setLabel(std::optional<QString> label) { m_label = std::move(label); }

    const QImage& icon() const { return m_icon; }
    void setIcon(QImage icon) { m_icon = std::move(icon); }
    std::optional<QSizeF> iconSize() const { return m_iconSize; }
    void setIconSize(std::optional<QSizeF> size) { m_iconSize = size; }
    // The size the icon is drawn at; empty when nothing is drawn.
    QSizeF drawnIconSize() const;

private:
    std::optional<QString> m_label;
    QImage m_icon;
    std::optional<QSizeF> m_iconSize;
};

} // namespace platform::charts
