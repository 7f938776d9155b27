#include "components/ui/ProjectGroupingListViewModel.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/DurationFormatter.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/GroupingListDropPayload.h"

#include "platform/ui/KeyboardState.h"
#include "platform/ui/Pasteboard.h"

#include <QSet>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::ItemDurations;
using ZelmorDatabase::Predicate;
using ZelmorDatabase::ProjectWrapper;
using ZelmorDatabase::TaskActivity;
using Group = VirtualGroupingListElement::RepresentedGroup;

ProjectGroupingListViewModel::ProjectGroupingListViewModel(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    std::shared_ptr<const ZelmorDatabase::ProjectsHolder> projects,
    std::optional<ZelmorDatabase::TeamMembership> membership, bool userHasTeams,
    platform::rx::Observable<ItemDurations> totalDurationsByElement,
    platform::rx::Observable<std::vector<TaskActivity>> normalTaskActivities)
    : m_db(std::move(db)), m_projects(std::move(projects)), m_membership(std::move(membership)),
      m_userHasTeams(userHasTeams), m_durationsInput(std::move(totalDurationsByElement)),
      m_taskActivitiesInput(std::move(normalTaskActivities))
{
}

ProjectGroupingListViewModel::~ProjectGroupingListViewModel() = default;

QStringList ProjectGroupingListViewModel::supportedDragTypes()
{
    QStringList types{GroupingElementsPasteboard::type};
    types += GroupingListDropPayload::activityRowTypes();
    types.append(platform::ui::Pasteboard::urlListType);
    return types;
}

void ProjectGroupingListViewModel::subscribeIfNeeded()
{
    if (m_subscribed) return;
    m_subscribed = true;
    const std::weak_ptr<ProjectGroupingListViewModel> weak = weak_from_this();
    m_durationsInput
        .subscribe(weak,
                   [](ProjectGroupingListViewModel& self, const ItemDurations& durations) {
                       self.m_durations = durations;
                       self.m_badgeValuesChanged.onNext();
                   })
        .disposed(m_disposeBag);
    m_taskActivitiesInput
        .subscribe(weak, [](ProjectGroupingListViewModel& self,
                            const std::vector<TaskActivity>& entries) { self.m_taskActivities = entries; })
        .disposed(m_disposeBag);
}

std::vector<std::shared_ptr<GroupingListElement>>
ProjectGroupingListViewModel::makeHeaderElements(GroupingListElementCache& cache)
{
    subscribeIfNeeded();
    m_owned.clear();
    std::vector<std::shared_ptr<GroupingListElement>> result;
    const std::optional<int64_t> space = membershipID();
    if (!space) {
        for (const Group::Kind kind : {Group::Kind::allActivities, Group::Kind::unassigned}) {
            const Group group{kind, std::nullopt};
            auto element = cache.virtualElement<VirtualGroupingListElement>(
                VirtualGroupingListElement::keyFor(group),
                [&] { return std::make_shared<VirtualGroupingListElement>(group, std::nullopt); });
            result.push_back(element);
        }
    }
    const Group headerGroup{Group::Kind::projectGroup, space};
    auto header = cache.virtualElement<VirtualGroupingListElement>(
        VirtualGroupingListElement::keyFor(headerGroup),
        [&] { return std::make_shared<VirtualGroupingListElement>(headerGroup, m_membership); });
    header->setMembership(m_membership);
    std::vector<GroupingListElement*> roots;
    if (m_projects)
        for (const ProjectWrapper* root : m_projects->roots())
            roots.push_back(cache.projectElement(*root, m_projects).get());
    GroupingListElementCache::setChildren(*header, roots);
    result.push_back(header);

    for (const auto& element : result)
        for (const GroupingListElement* shown : element->displayableChildrenSubtree(true))
            m_owned.insert(shown);
    return result;
}

bool ProjectGroupingListViewModel::ownsElement(const GroupingListElement& element) const
{
    return m_owned.contains(&element);
}

platform::rx::Observable<platform::rx::Unit> ProjectGroupingListViewModel::badgeValuesChanged() const
{
    return m_badgeValuesChanged.asObservable();
}

double ProjectGroupingListViewModel::duration(const ProjectWrapper& project, bool includeSubprojects) const
{
    if (!m_durations || !project.backingEntity) return 0;
    double seconds = m_durations->duration(project.backingEntity->id);
    if (includeSubprojects)
        for (const ProjectWrapper* child : project.children)
            seconds += duration(*child, true);
    return seconds;
}

std::optional<QString> ProjectGroupingListViewModel::badgeValue(const GroupingListElement& element,
                                                                bool includeSubelements) const
{
    if (!m_durations) return std::nullopt;
    double seconds = 0;
    if (element.kind() == GroupingListElement::Kind::virtualElement) {
        const auto& group = static_cast<const VirtualGroupingListElement&>(element).representedGroup();
        if (group.kind == Group::Kind::allActivities)
            seconds = m_durations->total();
        else if (group.kind == Group::Kind::unassigned)
            seconds = m_durations->unassigned().value_or(0);
        else
            return std::nullopt;
    } else if (const ProjectWrapper* project = element.project()) {
        seconds = duration(*project, includeSubelements);
    } else {
        return std::nullopt;
    }
    // An empty badge rather than "0s" on every idle project.
    if (!(seconds >= 1)) return std::nullopt;
    return ZelmorDatabase::DurationFormatter::format(ZelmorDatabase::DurationFormatter::Style::compact,
                                                     seconds);
}

bool ProjectGroupingListViewModel::mayModifyProjects() const
{
    if (!membershipID()) return true;
    return m_membership &&
           m_membership->hasPermission(ZelmorDatabase::TeamMembership::Permission::modifyProjects);
}

bool ProjectGroupingListViewModel::permissionAvailable(ZelmorDatabase::TeamMembership::Permission permission,
                                                       const GroupingListElement& element) const
{
    if (!ownsElement(element)) return false;
    if (!membershipID()) return true;
    return m_membership && m_membership->hasPermission(permission);
}

std::optional<Predicate> ProjectGroupingListViewModel::predicate(const GroupingListElement& element) const
{
    const ProjectWrapper* project = element.project();
    if (!project || !project->backingEntity || !project->backingEntity->predicate) return std::nullopt;
    try {
        return Predicate::fromJSON(*project->backingEntity->predicate);
    } catch (const ZelmorDatabase::PredicateError&) {
        return std::nullopt;
    }
}

ProjectGroupingListViewModel::DropPlan
ProjectGroupingListViewModel::plan(const platform::ui::Pasteboard& pasteboard,
                                   const GroupingListElement& target) const
{
    if (!m_projects || !ownsElement(target)) return DropPlan::none;
    const ProjectWrapper* targetProject = target.project();
    const bool targetIsOwnHeader = isHeaderElement(&target) && target.membershipID() == membershipID();
    if (!targetProject && !targetIsOwnHeader) return DropPlan::none;

    // Elements: every one a project of this space, none the target or above it.
    if (pasteboard.hasType(GroupingElementsPasteboard::type)) {
        const auto entries = GroupingListDropPayload::elements(pasteboard);
        if (!entries || !mayModifyProjects()) return DropPlan::none;
        for (const auto& entry : *entries) {
            if (entry.kind != GroupingElementsPasteboard::Entry::Kind::project) return DropPlan::none;
            const ProjectWrapper* moved = m_projects->wrapper(entry.id);
            if (!moved) return DropPlan::none;
            for (const ProjectWrapper* p = targetProject; p; p = p->parent)
                if (p == moved) return DropPlan::none;
        }
        return DropPlan::move;
    }
    if (!targetProject) return DropPlan::none;

    for (const QString& type : GroupingListDropPayload::activityRowTypes()) {
        if (!pasteboard.hasType(type)) continue;
        const auto rows = GroupingListDropPayload::activityRows(pasteboard);
        if (!rows || rows->empty()) return DropPlan::none;
        if (platform::ui::KeyboardState::isOptionKeyDown())
            return mayModifyProjects() ? DropPlan::widenWithRows : DropPlan::none;
        return DropPlan::assign;
    }

    if (pasteboard.hasType(platform::ui::Pasteboard::urlListType)) {
        if (!GroupingListDropPayload::linkHosts(pasteboard) || !mayModifyProjects()) return DropPlan::none;
        return DropPlan::addHostRule;
    }
    return DropPlan::none;
}

namespace {

Qt::DropAction operationFor(Qt::DropActions offered, Qt::DropAction preferred)
{
    if (offered & preferred) return preferred;
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (offered & action) return action;
    return Qt::IgnoreAction;
}

} // namespace

Qt::DropAction ProjectGroupingListViewModel::validateDrop(const platform::ui::Pasteboard& pasteboard,
                                                          Qt::DropActions operation,
                                                          const GroupingListElement& target)
{
    switch (plan(pasteboard, target)) {
    case DropPlan::none:
        return Qt::IgnoreAction;
    case DropPlan::move:
        return operationFor(operation, Qt::MoveAction);
    case DropPlan::assign:
        return operationFor(operation, Qt::MoveAction);
    case DropPlan::widenWithRows:
    case DropPlan::addHostRule:
        return operationFor(operation, Qt::LinkAction);
    }
    return Qt::IgnoreAction;
}

GroupingListDropResult ProjectGroupingListViewModel::acceptDrop(const platform::ui::Pasteboard& pasteboard,
                                                                Qt::DropActions operation,
                                                                const GroupingListElement& target)
{
    GroupingListDropResult result;
    // A drop may arrive without a fresh validation: everything is checked again.
    const DropPlan kind = plan(pasteboard, target);
    if (kind == DropPlan::none || !m_db || validateDrop(pasteboard, operation, target) == Qt::IgnoreAction)
        return result;
    const std::optional<int64_t> targetID = target.projectID();
    const std::optional<int64_t> space = membershipID();

    switch (kind) {
    case DropPlan::none:
        return result;
    case DropPlan::move: {
        const auto entries = GroupingListDropPayload::elements(pasteboard);
        std::vector<int64_t> ids;
        for (const auto& entry : *entries)
            if (std::find(ids.begin(), ids.end(), entry.id) == ids.end()) ids.push_back(entry.id);
        result.insert({GroupingListDropType::Kind::otherGroupingListElement, std::nullopt});
        result.dropResult = m_db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& mutator) {
            for (const int64_t id : ids) {
                const auto project = mutator.project(id);
                // Gone meanwhile, or of another space: not this drop's to move.
                if (!project || project->deletedAt || project->membershipID != space) continue;
                if (project->parentID == targetID) continue;
                mutator.setProjectParent(id, targetID);
            }
        });
        result.shouldExpandElement = result.dropResult && targetID.has_value();
        return result;
    }
    case DropPlan::assign:
    case DropPlan::widenWithRows: {
        const auto rows = GroupingListDropPayload::activityRows(pasteboard);
        std::vector<TaskActivity> containing;
        result.dropResult = m_db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& mutator) {
            std::vector<int64_t> activityIDs;
            std::vector<Predicate> predicates;
            for (const int64_t id : rows->appActivityIDs) {
                const auto activity = mutator.appActivity(id);
                if (!activity) continue; // unknown ids are ignored
                activityIDs.push_back(id);
                if (kind == DropPlan::widenWithRows)
                    predicates.push_back(GroupingListDropPayload::predicateMatching(*activity));
                for (const TaskActivity& entry : m_taskActivities)
                    if (entry.startDate < activity->endDate &&
                        entry.endDate.value_or(activity->endDate) > activity->startDate &&
                        std::none_of(containing.begin(), containing.end(),
                                     [&](const TaskActivity& e) { return e.id == entry.id; }))
                        containing.push_back(entry);
            }
            std::vector<int64_t> entryIDs;
            for (const int64_t id : rows->taskActivityIDs) {
                const auto entry = mutator.taskActivity(id);
                if (entry && !entry->isDeleted()) entryIDs.push_back(id);
            }
            if (kind == DropPlan::widenWithRows) {
                // The list's own rule for its rows when it wrote one, else rules made
                // from the rows as stored.
                if (auto written = GroupingListDropPayload::rowsPredicate(pasteboard))
                    predicates = {std::move(*written)};
                if (predicates.empty()) return false;
                const auto project = mutator.project(*targetID);
                if (!project) return false;
                const auto widened = GroupingListDropPayload::widen(project->predicate, predicates);
                if (!widened) return false;
                mutator.setProjectPredicate(*targetID, widened);
                return true;
            }
            if (activityIDs.empty() && entryIDs.empty()) return false;
            if (!activityIDs.empty()) mutator.setProjectIDOfAppActivities(targetID, activityIDs);
            if (!entryIDs.empty()) mutator.setProjectIDOfTaskActivities(targetID, entryIDs);
            return true;
        });
        if (kind == DropPlan::widenWithRows) {
            result.insert({GroupingListDropType::Kind::predicate, std::nullopt});
        } else {
            result.insert({GroupingListDropType::Kind::activity, std::nullopt});
            for (const TaskActivity& entry : containing)
                result.insert({GroupingListDropType::Kind::activityInsideTaskActivity, entry});
        }
        return result;
    }
    case DropPlan::addHostRule: {
        const auto hosts = GroupingListDropPayload::linkHosts(pasteboard);
        std::vector<Predicate> predicates;
        for (const QString& host : *hosts)
            predicates.push_back(GroupingListDropPayload::hostPredicate(host));
        result.insert({GroupingListDropType::Kind::url, std::nullopt});
        result.dropResult = m_db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& mutator) {
            const auto project = mutator.project(*targetID);
            if (!project || project->deletedAt) return false;
            const auto widened = GroupingListDropPayload::widen(project->predicate, predicates);
            if (!widened) return false;
            mutator.setProjectPredicate(*targetID, widened);
            return true;
        });
        return result;
    }
    }
    return result;
}

} // namespace ZelmorUI
