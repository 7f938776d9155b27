#pragma once

namespace ZelmorUI {

// How unassigned time is drawn and hinted at.
struct UnassignedAppearance {
    // Below this much tracked time (seconds) the unassigned share is not worth
    // pointing out: a short range is mostly unassigned by chance.
    static constexpr double minimumTotalTimeToColorItem = 3600;
};

} // namespace ZelmorUI
