#pragma once

namespace platform {

// How urgent background work is. The raw values are the ones the settings and
// logs of the original platform use (user-initiated is 25), so they can be stored.
enum class QualityOfService : int {
    UserInteractive = 0x21,
    UserInitiated = 0x19,
    Utility = 0x11,
    Background = 0x09,
    Default = -1,
};

} // namespace platform
