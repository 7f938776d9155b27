#include "components/ui/ActivityPredicate.h"

namespace ZelmorUI {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::TaskActivity;

ActivityPredicate ActivityPredicate::rule(ZelmorDatabase::Predicate rule)
{
    ActivityPredicate predicate;
    predicate.m_rule = std::move(rule);
    return predicate;
}

ActivityPredicate ActivityPredicate::projects(std::set<std::optional<int64_t>> projectIDs)
{
    ActivityPredicate predicate;
    predicate.m_projectIDs = std::move(projectIDs);
    return predicate;
}

ActivityPredicate::Evaluator::Evaluator(const ActivityPredicate& predicate) : m_predicate(predicate)
{
    if (predicate.m_rule) m_compiled = std::make_shared<ZelmorDatabase::CompiledPredicate>(*predicate.m_rule);
}

bool ActivityPredicate::Evaluator::matches(const AppActivity& activity,
                                           ZelmorDatabase::FoldedTexts& folded) const
{
    if (m_compiled) return m_compiled->evaluate(activity, folded);
    return m_predicate.m_projectIDs.count(activity.projectID) > 0;
}

bool ActivityPredicate::Evaluator::matches(const TaskActivity& entry) const
{
    if (m_compiled) return false;
    return m_predicate.m_projectIDs.count(entry.projectID) > 0;
}

} // namespace ZelmorUI
