#pragma once

#include <QString>

namespace ZelmorDatabase {

// Durations as the user reads them.
class DurationFormatter {
public:
    // The formatting styles by their number. Only the compact style is built so far.
    enum class Style : int {
        // "2h 5m", "12m", "45s": hours and minutes, seconds only below a minute,
        // zero parts left out.
        compact = 4,
    };

    static QString format(Style style, double seconds);
};

} // namespace ZelmorDatabase
