#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/TaskActivity.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace ZelmorUI {

// One row's worth of recorded time: an application activity or a time entry.
// Copies share the entity (lists hold many wrappers of the same rows).
class ActivityWrapper {
public:
    using AppActivityPointer = std::shared_ptr<const ZelmorDatabase::AppActivityWithStrings>;
    using TaskActivityPointer = std::shared_ptr<const ZelmorDatabase::TaskActivity>;

    ActivityWrapper(ZelmorDatabase::AppActivityWithStrings appActivity)
        : m_value(std::make_shared<const ZelmorDatabase::AppActivityWithStrings>(std::move(appActivity)))
    {
    }
    ActivityWrapper(ZelmorDatabase::TaskActivity taskActivity)
        : m_value(std::make_shared<const ZelmorDatabase::TaskActivity>(std::move(taskActivity)))
    {
    }
    // Not null.
    explicit ActivityWrapper(AppActivityPointer appActivity) : m_value(std::move(appActivity)) {}
    explicit ActivityWrapper(TaskActivityPointer taskActivity) : m_value(std::move(taskActivity)) {}

    bool isAppActivity() const { return m_value.index() == 0; }
    const ZelmorDatabase::AppActivityWithStrings* appActivity() const
    {
        const auto* pointer = std::get_if<AppActivityPointer>(&m_value);
        return pointer ? pointer->get() : nullptr;
    }
    const ZelmorDatabase::TaskActivity* taskActivity() const
    {
        const auto* pointer = std::get_if<TaskActivityPointer>(&m_value);
        return pointer ? pointer->get() : nullptr;
    }

    int64_t id() const { return isAppActivity() ? appActivity()->id() : taskActivity()->id; }
    double startDate() const;
    // A running time entry ends at `now`.
    double endDate(double now) const;

    bool operator==(const ActivityWrapper& other) const;

private:
    std::variant<AppActivityPointer, TaskActivityPointer> m_value;
};

// The application activities, respectively the time entries, in order.
std::vector<ZelmorDatabase::AppActivityWithStrings>
appActivities(const std::vector<ActivityWrapper>& activities);
std::vector<ZelmorDatabase::TaskActivity> taskActivities(const std::vector<ActivityWrapper>& activities);

} // namespace ZelmorUI
