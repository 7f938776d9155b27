#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/database/Predicate.h"
#include "components/ui/ActivityWrapper.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace ZelmorUI {

// What a row puts on the pasteboard besides its text: the activities themselves,
// or a rule that matches them (a drop onto a project can add it to the project's rule).
using PasteboardWritableWrappable = std::variant<ActivityWrapper, ZelmorDatabase::Predicate>;

// What a row's details cell shows beside its title: an icon source and a
// secondary text.
struct ActivityListDetail {
    enum class Kind { none, application, project, taskActivity, location, keyword, date };
    Kind kind = Kind::none;
    // application: its identifier; project: the project's colour ("#rrggbb", empty
    // for unassigned); location, keyword: the text; date: an ISO date.
    QString value;
    bool operator==(const ActivityListDetail&) const = default;
};

// A row of an activity list, whatever list it is in.
class ActivityListDisplayable {
public:
    virtual ~ActivityListDisplayable() = default;

    // The span from the first start to the last end; none when the row has no time.
    virtual std::optional<ZelmorDatabase::DateRangeHolder> dateRange() const = 0;
    // Seconds the row counts for.
    virtual double duration() const = 0;
    virtual ActivityListDetail firstDetailObject() const = 0;
    virtual ActivityListDetail secondDetailObject() const = 0;
    virtual QString titleText() const = 0;
    // The activities the row's commands act on, in order of their start.
    virtual std::vector<ActivityWrapper> activities() const = 0;
    // The activities the row stands for directly (the edit rule of a single time
    // entry reads it); by default the same as activities().
    virtual std::vector<ActivityWrapper> firstActivityList() const { return activities(); }
    // What deleting the row deletes: its recorded activities and time entries.
    virtual std::vector<ActivityWrapper> deletables() const { return activities(); }
    virtual std::vector<PasteboardWritableWrappable> pasteboardObjects() const;
    // The spans of the row's activities, cut to the range the row was built for.
    virtual std::vector<ZelmorDatabase::DateRangeHolder> dateRanges() const = 0;
};

} // namespace ZelmorUI
