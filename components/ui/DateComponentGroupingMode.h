#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

namespace ZelmorUI {

// The date component that the per-hour and per-weekday charts group by. Components
// are numbered as labelForComponent reads them: hours 0…23, weekdays 1 (Monday) …
// 7 (Sunday).
enum class DateComponentGroupingMode : std::uint8_t { hourOfDay = 0, dayOfWeek = 1 };

// The label of a component: an hour as "13" / "13:00" (or "1 PM" / "1:00 PM" with
// the 12-hour form), a weekday as "Mon" / "Monday" in the current locale; a number
// outside the mode's components gives an empty text.
QString labelForComponent(DateComponentGroupingMode mode, long long component, bool longLabel,
                          bool shouldUseAMPMHourFormat);

// Whether the locale writes hours in the 12-hour form with AM/PM.
bool localeUsesAMPMHourFormat(const QLocale& locale = QLocale());

} // namespace ZelmorUI
