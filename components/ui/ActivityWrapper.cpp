#include "components/ui/ActivityWrapper.h"

namespace ZelmorUI {

double ActivityWrapper::startDate() const
{
    return isAppActivity() ? appActivity()->activity.startDate : taskActivity()->startDate;
}

double ActivityWrapper::endDate(double now) const
{
    if (const auto* app = appActivity()) return app->activity.endDate;
    return taskActivity()->endDate.value_or(std::max(now, taskActivity()->startDate));
}

bool ActivityWrapper::operator==(const ActivityWrapper& other) const
{
    if (isAppActivity() != other.isAppActivity()) return false;
    return isAppActivity() ? *appActivity() == *other.appActivity()
                           : *taskActivity() == *other.taskActivity();
}

std::vector<ZelmorDatabase::AppActivityWithStrings>
appActivities(const std::vector<ActivityWrapper>& activities)
{
    std::vector<ZelmorDatabase::AppActivityWithStrings> result;
    for (const ActivityWrapper& wrapper : activities)
        if (const auto* app = wrapper.appActivity()) result.push_back(*app);
    return result;
}

std::vector<ZelmorDatabase::TaskActivity> taskActivities(const std::vector<ActivityWrapper>& activities)
{
    std::vector<ZelmorDatabase::TaskActivity> result;
    for (const ActivityWrapper& wrapper : activities)
        if (const auto* task = wrapper.taskActivity()) result.push_back(*task);
    return result;
}

} // namespace ZelmorUI
