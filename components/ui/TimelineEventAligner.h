#pragma once

namespace ZelmorUI {

// Lays the events of a vertical timeline side by side within the width the
// content view recommends.
struct TimelineEventAligner {
    // The range of widths a vertical timeline may take, in points.
    struct WidthRecommendation {
        double min = 0;
        double max = 0;

        static WidthRecommendation zero() { return {}; }
        bool operator==(const WidthRecommendation&) const = default;
    };
};

} // namespace ZelmorUI
