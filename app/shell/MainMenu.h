#pragma once

#include <memory>

namespace platform::ui {
class Menu;
}

// The application's menus: "Zelmor" (About, Preferences, the tracker, updates,
// Quit), Edit and Help. Each item sends its action along the responder chain and
// is validated by whoever answers it before it shows; the editing commands are
// answered by the focused list, text field or window.
class MainMenu {
public:
    MainMenu() = delete;

    static std::unique_ptr<platform::ui::Menu> make();
};
