#pragma once

#include <QIcon>
#include <QString>

// What a row of the main window's sidebar shows.
class SidebarItem {
public:
    virtual ~SidebarItem() = default;

    virtual QString title() const = 0;
    // A null icon stands for no icon.
    virtual QIcon tabBarIcon() const = 0;
    // Whether the sidebar offers "Hide" for this row.
    virtual bool canBeHidden() const { return false; }
};
