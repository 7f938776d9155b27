#pragma once

class SidebarItem;
class SidebarViewController;

// The main window's side of the sidebar: it shows the selected page and decides
// whether a page the user asked to hide goes.
class SidebarViewControllerDelegate {
public:
    virtual ~SidebarViewControllerDelegate() = default;

    virtual void didSelectItem(SidebarItem& item) = 0;
    virtual void requestedToHideItem(SidebarViewController& sidebarViewController, SidebarItem& item) = 0;
};
