#pragma once

#include "platform/ui/DateRange.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::ui {
class Menu;
}

// The application's menus: "Zelmor" (About, Preferences, the tracker, updates,
// Quit), Edit, Timer, View, Date and Help. Each item sends its action along the
// responder chain and is validated by whoever answers it before it shows; the
// editing commands are answered by the focused list, text field or window, the
// Timer, View and Date commands by the main window.
class MainMenu {
public:
    MainMenu() = delete;

    static std::unique_ptr<platform::ui::Menu> make();

    // The range a date item of the Date menu stands for, by its action (and, for the
    // past days, its tag); none for other actions and for fewer than one day.
    static std::optional<platform::ui::DateRange> dateRangeForAction(const QString& action, qint64 tag,
                                                                     int hourShift);
};
