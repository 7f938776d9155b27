#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"

#include <optional>
#include <variant>
#include <vector>

namespace ZelmorUI {

// One row's worth of recorded time: an application activity or a time entry.
class ActivityWrapper {
public:
    ActivityWrapper(ZelmorDatabase::AppActivityWithStrings appActivity) : m_value(std::move(appActivity)) {}
    ActivityWrapper(ZelmorDatabase::TaskActivity taskActivity) : m_value(std::move(taskActivity)) {}

    bool isAppActivity() const
    {
        return std::holds_alternative<ZelmorDatabase::AppActivityWithStrings>(m_value);
    }
    const ZelmorDatabase::AppActivityWithStrings* appActivity() const
    {
        return std::get_if<ZelmorDatabase::AppActivityWithStrings>(&m_value);
    }
    const ZelmorDatabase::TaskActivity* taskActivity() const
    {
        return std::get_if<ZelmorDatabase::TaskActivity>(&m_value);
    }

    int64_t id() const { return isAppActivity() ? appActivity()->id() : taskActivity()->id; }
    double startDate() const;
    // A running time entry ends at `now`.
    double endDate(double now) const;

    bool operator==(const ActivityWrapper&) const = default;

private:
    std::variant<ZelmorDatabase::AppActivityWithStrings, ZelmorDatabase::TaskActivity> m_value;
};

// The application activities, respectively the time entries, in order.
std::vector<ZelmorDatabase::AppActivityWithStrings>
appActivities(const std::vector<ActivityWrapper>& activities);
std::vector<ZelmorDatabase::TaskActivity> taskActivities(const std::vector<ActivityWrapper>& activities);

} // namespace ZelmorUI
