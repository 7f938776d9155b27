#pragma once

#include "components/ui/TimelineElement.h"

#include <memory>

namespace ZelmorUI {

// The timeline's calendar events. Reading the user's calendars is not offered
// yet: the source is never available and has no events.
class AppleCalendarEventSource : public CalendarEventSource {
public:
    static std::shared_ptr<const AppleCalendarEventSource> sharedInstance();

    bool isAvailable() const override { return false; }
    std::vector<CalendarEvent> events(const ZelmorDatabase::DateRangeHolder&) const override { return {}; }
};

} // namespace ZelmorUI
