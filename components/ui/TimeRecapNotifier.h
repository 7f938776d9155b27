#pragma once

#include "platform/ui/DateRange.h"

#include <QString>

#include <optional>

namespace ZelmorUI {

// How often the user wants a recap of the time recorded, and the link that opens
// the last recap period in the main window.
//
// The frequency is kept in the main application's preferences under
// "TimeRecapNotifier_notificationFrequency": "daily", "weekly" or "monthly";
// unset, "never" or anything else means no recap.
class TimeRecapNotifier {
public:
    using Unit = platform::ui::DateRange::Unit;

    static TimeRecapNotifier& sharedInstance();

    static QString frequencyKey() { return QStringLiteral("TimeRecapNotifier_notificationFrequency"); }
    // The link the recap notification opens.
    static QString showRecapURL() { return QStringLiteral("zelmor2://showRecap"); }

    // The calendar unit of one recap period; none without a recap.
    std::optional<Unit> notificationFrequencyCalendarComponent() const;
    // The unit of the recap period; a day without a recap.
    Unit notificationFrequencyUnit() const;

    // Writes the frequency (none: no recap). A year is not a recap period and is
    // stored as no recap.
    void setNotificationFrequency(std::optional<Unit> unit);
};

} // namespace ZelmorUI
