#include "components/ui/TimeRecapNotifier.h"

#include "components/legacy/MainAppPreferences.h"

namespace ZelmorUI {

namespace {

struct Frequency {
    const char* name;
    TimeRecapNotifier::Unit unit;
};

constexpr Frequency frequencies[] = {
    {"daily", TimeRecapNotifier::Unit::day},
    {"weekly", TimeRecapNotifier::Unit::week},
    {"monthly", TimeRecapNotifier::Unit::month},
};

} // namespace

TimeRecapNotifier& TimeRecapNotifier::sharedInstance()
{
    static TimeRecapNotifier notifier;
    return notifier;
}

std::optional<TimeRecapNotifier::Unit> TimeRecapNotifier::notificationFrequencyCalendarComponent() const
{
    const std::optional<QString> stored =
        ZelmorLegacy::MainAppPreferences::sharedInstance().getString(frequencyKey());
    if (!stored) return std::nullopt;
    for (const Frequency& frequency : frequencies)
        if (*stored == QLatin1String(frequency.name)) return frequency.unit;
    return std::nullopt;
}

TimeRecapNotifier::Unit TimeRecapNotifier::notificationFrequencyUnit() const
{
    return notificationFrequencyCalendarComponent().value_or(Unit::day);
}

void TimeRecapNotifier::setNotificationFrequency(std::optional<Unit> unit)
{
    std::optional<QString> value = QStringLiteral("never");
    for (const Frequency& frequency : frequencies)
        if (unit == frequency.unit) value = QLatin1String(frequency.name);
    ZelmorLegacy::MainAppPreferences::sharedInstance().setString(value, frequencyKey());
}

} // namespace ZelmorUI
