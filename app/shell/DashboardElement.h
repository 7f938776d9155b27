#pragma once

class QWidget;

// A card's controller that puts its own views into the card's title row.
class DashboardElement {
public:
    virtual ~DashboardElement() = default;
    // Shown at the leading end instead of the controller's title; none: the title.
    virtual QWidget* titleView() const = 0;
    // Shown at the trailing end.
    virtual QWidget* accessoryView() const = 0;
};
