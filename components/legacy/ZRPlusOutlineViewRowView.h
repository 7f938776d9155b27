#pragma once

#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

namespace ZelmorLegacy {

// The row of a header: a plus icon at its right end that runs a block when
// clicked (adding a project to that space, say). Made per laid-out row.
class ZRPlusOutlineViewRowView {
public:
    static QSize plusIconSize() { return {18, 16}; }

    ZRPlusOutlineViewRowView();
    virtual ~ZRPlusOutlineViewRowView();

    bool showsPlus() const { return m_showsPlus; }
    void setShowsPlus(bool shows) { m_showsPlus = shows; }
    void setClickBlock(std::function<void()> block) { m_clickBlock = std::move(block); }
    bool hasClickBlock() const { return bool(m_clickBlock); }

    QRect plusRect(const QRect& rowRect) const;
    // Runs the block when the plus is shown and the point lies on it.
    bool handleClick(const QPoint& point, const QRect& rowRect) const;
    void paint(QPainter& painter, const QRect& rowRect, const QPalette& palette) const;

private:
    bool m_showsPlus = false;
    std::function<void()> m_clickBlock;
};

} // namespace ZelmorLegacy
