#pragma once

#include <QString>

#include <array>

namespace ZelmorUI {

// The calendar unit that the Overview groups time by; the raw values are the
// positions in the unit pop-up.
enum class TimeGroupingMode : int { hour = 0, day = 1, week = 2, month = 3, year = 4 };

inline constexpr std::array<TimeGroupingMode, 5> allTimeGroupingModes{
    TimeGroupingMode::hour, TimeGroupingMode::day, TimeGroupingMode::week, TimeGroupingMode::month,
    TimeGroupingMode::year};

// "Hour" … "Year": the unit's name as a choice.
QString title(TimeGroupingMode mode);
// "hour" … "year": the unit inside a sentence ("5h per day", "Time per week").
QString shortTitle(TimeGroupingMode mode);

} // namespace ZelmorUI
