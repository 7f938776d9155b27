#pragma once

#include <QSize>

// Tells a BadgeOutlineView how much room the accessory (badge or plus) at the
// right end of a row takes.
class BadgeOutlineViewDelegate {
public:
    virtual ~BadgeOutlineViewDelegate() = default;
    virtual QSize accessorySizeForRow(int row) = 0;
};
