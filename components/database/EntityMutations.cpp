#include "components/database/AppActivity.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/Filter.h"
#include "components/database/Project.h"
#include "components/database/TaskActivity.h"

// The mutation values only name what changes; the mutator checks the rights and
// the values, so no caller can skip the checks.
namespace ZelmorDatabase {

namespace {

template <typename T> std::vector<int64_t> rawIDs(const std::vector<Identifier<T>>& ids)
{
    std::vector<int64_t> result;
    result.reserve(ids.size());
    for (const auto& id : ids)
        result.push_back(id.value);
    return result;
}

} // namespace

void AppActivity::SetProjectID::enforcePermissionsAndApply(DatabaseMutator& mutator) const
{
    mutator.setProjectIDOfAppActivities(projectID, rawIDs(ofAppActivitiesWithIDs));
}

void TaskActivity::SetProjectID::enforcePermissionsAndApply(DatabaseMutator& mutator) const
{
    mutator.setProjectIDOfTaskActivities(projectID, rawIDs(ofTaskActivitiesWithIDs));
}

void Project::SetTitle::enforcePermissionsAndApply(DatabaseMutator& mutator) const
{
    mutator.setProjectTitle(of, title);
}

void Project::SetIsArchived::enforcePermissionsAndApply(DatabaseMutator& mutator) const
{
    mutator.setProjectIsArchived(of, isArchived);
}

void Project::SetColor::enforcePermissionsAndApply(DatabaseMutator& mutator) const
{
    mutator.setProjectColor(of, color);
}

void Project::MoveToRuleListPosition::enforcePermissionsAndApply(DatabaseMutator& mutator) const
{
    mutator.moveToRuleListPosition(targetPosition, projectIDs, membershipID);
}

void Project::setPredicate(DatabaseMutator& mutator, const std::optional<Predicate>& predicate) const
{
    mutator.setProjectPredicate(id, predicate);
}

void Filter::SetTitle::enforcePermissionsAndApply(DatabaseMutator& mutator) const
{
    mutator.setFilterTitle(of, title);
}

} // namespace ZelmorDatabase
