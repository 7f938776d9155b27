#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

namespace ZelmorLegacy {

// The row of an ordinary sidebar element: a rounded badge with a short text
// (a duration) at the row's right end. Made per laid-out row by the outline.
class ZRBadgeOutlineViewRowView {
public:
    static constexpr int horizontalPadding = 6;
    static constexpr int trailingInset = 6;

    ZRBadgeOutlineViewRowView();
    virtual ~ZRBadgeOutlineViewRowView();

    const std::optional<QString>& badgeValue() const { return m_badgeValue; }
    // None (or an empty text) clears the badge.
    void setBadgeValue(const std::optional<QString>& value);
    // The room the badge takes at the row's right end; empty without a badge.
    QSize badgeSize() const;
    void setFont(const QFont& font);

    // Where the badge lies in a row of the given rectangle.
    QRect badgeRect(const QRect& rowRect) const;
    void paint(QPainter& painter, const QRect& rowRect, const QPalette& palette, bool selected) const;

private:
    std::optional<QString> m_badgeValue;
    QFont m_font;
};

} // namespace ZelmorLegacy
