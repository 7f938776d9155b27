#pragma once

#include <Qt>

#include <optional>

namespace platform::ui {

// The modifier keys held right now, read from the window system (not from the
// last event), as a menu that is opening asks for them. The Option key of the
// system's design is Alt here.
class KeyboardState {
public:
    static Qt::KeyboardModifiers currentModifierFlags();
    static bool isOptionKeyDown() { return currentModifierFlags().testFlag(Qt::AltModifier); }

    // Replaces the window system's answer (tests); none restores it.
    static void setModifierFlagsOverride(std::optional<Qt::KeyboardModifiers> flags);
};

}  // namespace platform::ui
