#pragma once

#include <QString>

namespace ZelmorDatabase {

// Durations as the user reads them. A negative, NaN or infinite duration gives an
// empty text.
class DurationFormatter {
public:
    // The formatting styles by their number; callers store and pass these numbers.
    enum class Style : int {
        // "2 hours 5 minutes", "1 minute 40 seconds", "0 seconds": every non-zero unit
        // in words, seconds only below an hour.
        full = 2,
        // "2 h", "35 min", "40 s": the largest unit only, rounded down.
        largestComponent = 3,
        // "2h 5m", "12m", "45s": hours and minutes, seconds only below a minute,
        // zero parts left out.
        compact = 4,
    };

    static QString format(Style style, double seconds);
};

} // namespace ZelmorDatabase
