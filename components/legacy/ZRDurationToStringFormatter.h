#pragma once

#include <QString>

namespace ZelmorLegacy {

// Short texts for durations, as menus show them: "1h 5m", "45m", "30s".
class ZRDurationToStringFormatter {
public:
    ZRDurationToStringFormatter() = delete;

    // The largest units first (days, hours, minutes, seconds), at most
    // maxComponents of them, counted from the first unit that is not zero; units
    // that are zero are left out unless alwaysShowMinutes keeps the minutes next
    // to hours ("1h 0m"). The duration is rounded to whole seconds; zero or less
    // (and a duration that is not a number) gives "0m".
    static QString shortStringForDuration(double seconds, int maxComponents, bool alwaysShowMinutes);
};

} // namespace ZelmorLegacy
