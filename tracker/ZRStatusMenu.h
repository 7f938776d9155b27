#pragma once

#include <QList>

namespace platform::ui {
class Menu;
class MenuItem;
} // namespace platform::ui

// The status item's menu, built in code: every item names one action of the
// delegate, and validation gives most of them their titles, states and keys.
class ZRStatusMenu {
public:
    struct Outlets {
        platform::ui::Menu* statusMenu = nullptr; // owned by the caller
        platform::ui::MenuItem* productivityScoreMenuItem = nullptr;
        platform::ui::MenuItem* syncStatusMenuItem = nullptr;
        platform::ui::MenuItem* taskStatusMenuItem = nullptr;
    };

    ZRStatusMenu() = delete;

    // The durations of the pause submenu, in seconds (the items' tags).
    static QList<int> pauseDurations();

    static Outlets build();
};
