#pragma once

#include "components/database/DateRangeHolder.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZelmorUI {

// One span drawn on a timeline row.
struct TimelineElement {
    enum class Kind { taskActivity, appActivity, calendarEvent, integrationEvent, plannedTaskActivity };

    Kind kind = Kind::appActivity;
    int64_t identifier = 0;
    ZelmorDatabase::DateRangeHolder span;
    QString title; // drawn as plain text
    std::optional<int64_t> projectID;
    int row = 0;         // within its timeline, from 0
    bool dimmed = false; // left out by the search or the selected filters and projects

    const ZelmorDatabase::DateRangeHolder& asDateRangeHolder() const { return span; }
    bool operator==(const TimelineElement&) const = default;
};

// An event of a calendar the user subscribed to.
struct CalendarEvent {
    QString identifier;
    ZelmorDatabase::DateRangeHolder span;
    QString title;
    bool operator==(const CalendarEvent&) const = default;
};

// A span an integration (an issue tracker, a calendar service) reports.
struct IntegrationEvent {
    int64_t integrationID = 0;
    QString identifier;
    ZelmorDatabase::DateRangeHolder span;
    QString title;
    bool operator==(const IntegrationEvent&) const = default;
};

// Where the timeline reads calendar events. Asked on the data source's queue, so
// implementations must be safe to call from there.
class CalendarEventSource {
public:
    virtual ~CalendarEventSource() = default;
    // The user has calendars and allowed reading them.
    virtual bool isAvailable() const = 0;
    virtual std::vector<CalendarEvent> events(const ZelmorDatabase::DateRangeHolder& range) const = 0;
};

} // namespace ZelmorUI
