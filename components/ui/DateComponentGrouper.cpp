#include "components/ui/DateComponentGrouper.h"

#include "components/ui/UtcOffsetCache.h"

#include <algorithm>
#include <cmath>

namespace ZelmorUI {

DateComponentGrouper::DateComponentGrouper(DateComponentGroupingMode mode, int hourShift,
                                           Qt::DayOfWeek firstWeekday, const QTimeZone& timeZone,
                                           bool shouldUseAMPMHourFormat)
    : m_mode(mode), m_hourShift(std::clamp(hourShift, 0, 23)), m_firstWeekday(firstWeekday),
      m_timeZone(timeZone.isValid() ? timeZone : QTimeZone::systemTimeZone()),
      m_shouldUseAMPMHourFormat(shouldUseAMPMHourFormat)
{
}

std::vector<DateComponentGrouper::Group> DateComponentGrouper::groups() const
{
    std::vector<Group> result;
    const auto add = [&](int component) {
        result.push_back(Group{component, std::nullopt,
                               labelForComponent(m_mode, component, false, m_shouldUseAMPMHourFormat),
                               labelForComponent(m_mode, component, true, m_shouldUseAMPMHourFormat)});
    };
    if (m_mode == DateComponentGroupingMode::hourOfDay) {
        for (int hour = 0; hour < 24; ++hour)
            add(hour);
    } else {
        for (int i = 0; i < 7; ++i)
            add((int(m_firstWeekday) - 1 + i) % 7 + 1);
    }
    return result;
}

int DateComponentGrouper::component(double referenceSeconds) const
{
    return componentOfWallClock(UtcOffsetCache(m_timeZone).wallClock(referenceSeconds));
}

int DateComponentGrouper::componentOfWallClock(double wallClockSeconds) const
{
    if (m_mode == DateComponentGroupingMode::hourOfDay) {
        const auto hours = qint64(std::floor(wallClockSeconds / 3600));
        return int(((hours % 24) + 24) % 24);
    }
    // The reference date, 1 January 2001, was a Monday.
    const auto days = qint64(std::floor((wallClockSeconds - m_hourShift * 3600.0) / 86400));
    return int(((days % 7) + 7) % 7) + 1;
}

int DateComponentGrouper::position(int component) const
{
    if (m_mode == DateComponentGroupingMode::hourOfDay)
        return component >= 0 && component < 24 ? component : -1;
    if (component < 1 || component > 7) return -1;
    return (component - int(m_firstWeekday) + 7) % 7;
}

} // namespace ZelmorUI
