#pragma once

class SidebarItem;

// Hears what the sidebar's page list asks: a page was selected, or the user chose
// to hide one.
class SidebarContentControllerDelegate {
public:
    virtual ~SidebarContentControllerDelegate() = default;

    virtual void didSelectItem(SidebarItem& item) = 0;
    virtual void requestedToHideItem(SidebarItem& item) = 0;
};
