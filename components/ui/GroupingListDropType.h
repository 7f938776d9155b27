#pragma once

#include "components/database/TaskActivity.h"

#include <optional>
#include <vector>

namespace ZelmorUI {

// What a drop onto the sidebar contained, for usage events and tips.
struct GroupingListDropType {
    enum class Kind {
        activityInsideTaskActivity, // carries the time entry the activity lies in
        activity,
        predicate,
        url,
        otherGroupingListElement,
    };
    Kind kind = Kind::activity;
    std::optional<ZelmorDatabase::TaskActivity> taskActivity;

    bool operator==(const GroupingListDropType& other) const
    {
        return kind == other.kind &&
               (taskActivity ? taskActivity->id : -1) == (other.taskActivity ? other.taskActivity->id : -1);
    }
};

struct GroupingListDropResult {
    bool dropResult = false;
    bool shouldExpandElement = false;
    // Each value once.
    std::vector<GroupingListDropType> dropTypes;

    void insert(const GroupingListDropType& type)
    {
        for (const GroupingListDropType& present : dropTypes)
            if (present == type) return;
        dropTypes.push_back(type);
    }
    bool contains(GroupingListDropType::Kind kind) const
    {
        for (const GroupingListDropType& present : dropTypes)
            if (present.kind == kind) return true;
        return false;
    }
};

} // namespace ZelmorUI
