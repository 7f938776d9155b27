#include "components/ui/DateComponentGrouper.h"

#include "components/database/ReferenceDate.h"

#include <algorithm>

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
    const QDateTime local =
        ZelmorDatabase::dateTimeFromReferenceSeconds(referenceSeconds).toTimeZone(m_timeZone);
    if (m_mode == DateComponentGroupingMode::hourOfDay) return local.time().hour();
    const QDate date = local.time().hour() < m_hourShift ? local.date().addDays(-1) : local.date();
    return date.dayOfWeek();
}

int DateComponentGrouper::position(int component) const
{
    if (m_mode == DateComponentGroupingMode::hourOfDay)
        return component >= 0 && component < 24 ? component : -1;
    if (component < 1 || component > 7) return -1;
    return (component - int(m_firstWeekday) + 7) % 7;
}

} // namespace ZelmorUI
