#pragma once

#include <Qt>

#include <optional>

class QObject;

namespace platform::ui {

// The modifier keys held right now, read from the window system (not from the
// last event), as a menu that is opening asks for them. The Option key of the
// system's design is Alt here.
//
// Readable from any thread: the main thread asks the window system; other threads
// get what the main thread last saw (it watches every input event), since the
// window system may only be asked from the main thread.
class KeyboardState {
public:
    static Qt::KeyboardModifiers currentModifierFlags();
    static bool isOptionKeyDown() { return currentModifierFlags().testFlag(Qt::AltModifier); }

    // Starts watching the main thread's input events (Application does at start);
    // call on the main thread.
    static void watchInputEvents();

    // Replaces the window system's answer on every thread (tests); none restores it.
    static void setModifierFlagsOverride(std::optional<Qt::KeyboardModifiers> flags);

    // Holds an override for its lifetime and puts the previous one back after.
    class ScopedOverride {
    public:
        explicit ScopedOverride(Qt::KeyboardModifiers flags);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        std::optional<Qt::KeyboardModifiers> m_previous;
    };
};

} // namespace platform::ui
