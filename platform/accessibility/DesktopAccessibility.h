#pragma once

#include <optional>

namespace platform::ax {

// The desktop's switch for accessibility (org.a11y.Status on the session
// bus's org.a11y.Bus, which the at-spi2 bus launcher backs with the desktop's
// toolkit-accessibility setting). Browser engines, Electron and Qt programs
// build their accessibility trees only while it is on.
struct DesktopAccessibilityStatus {
    // The accessibility bus answers: org.a11y.Bus gives an address.
    bool busAnswers = false;
    // IsEnabled, or a screen reader running (ScreenReaderEnabled).
    bool enabled = false;
};

// Each call waits at most timeoutMilliseconds for each answer. Thread-safe.
DesktopAccessibilityStatus desktopAccessibilityStatus(int timeoutMilliseconds = 500);
// Sets IsEnabled; false when the bus did not take it.
bool setDesktopAccessibilityEnabled(bool enabled, int timeoutMilliseconds = 500);

} // namespace platform::ax
