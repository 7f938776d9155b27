#include "components/ui/FilterGroupingListViewModel.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/DurationFormatter.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/GroupingListDropPayload.h"

#include "platform/ui/Pasteboard.h"

namespace ZelmorUI {

using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::FilterWrapper;
using ZelmorDatabase::Predicate;
using Group = VirtualGroupingListElement::RepresentedGroup;

FilterGroupingListViewModel::FilterGroupingListViewModel(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
    std::shared_ptr<const ZelmorDatabase::FiltersHolder> filters,
    platform::rx::Observable<std::vector<AppActivity>> normalAppActivities,
    platform::rx::Observable<bool> visible, platform::DispatchQueue backgroundQueue)
    : m_db(std::move(db)), m_filters(std::move(filters)), m_activitiesInput(std::move(normalAppActivities)),
      m_visibleInput(std::move(visible)), m_backgroundQueue(std::move(backgroundQueue))
{
}

FilterGroupingListViewModel::~FilterGroupingListViewModel() = default;

QStringList FilterGroupingListViewModel::supportedDragTypes()
{
    QStringList types{GroupingElementsPasteboard::type};
    types += GroupingListDropPayload::activityRowTypes();
    return types;
}

void FilterGroupingListViewModel::subscribeIfNeeded()
{
    if (m_subscribed) return;
    m_subscribed = true;
    const std::weak_ptr<FilterGroupingListViewModel> weak = weak_from_this();
    m_activitiesInput
        .subscribe(weak,
                   [](FilterGroupingListViewModel& self, const std::vector<AppActivity>& activities) {
                       self.m_activities = std::make_shared<const std::vector<AppActivity>>(activities);
                       self.m_stale = true;
                       self.recompute();
                   })
        .disposed(m_disposeBag);
    m_visibleInput
        .subscribe(weak,
                   [](FilterGroupingListViewModel& self, bool visible) {
                       self.m_visible = visible;
                       self.recompute();
                   })
        .disposed(m_disposeBag);
}

void FilterGroupingListViewModel::recompute()
{
    // Only what someone looks at is worth computing.
    if (!m_visible || !m_stale || !m_activities || !m_filters) return;
    m_stale = false;
    const int generation = ++m_generation;
    std::vector<std::pair<int64_t, QString>> rules;
    std::vector<const FilterWrapper*> pending(m_filters->roots().begin(), m_filters->roots().end());
    while (!pending.empty()) {
        const FilterWrapper* filter = pending.back();
        pending.pop_back();
        if (filter->backingEntity && filter->backingEntity->predicate)
            rules.emplace_back(filter->backingEntity->id, *filter->backingEntity->predicate);
        pending.insert(pending.end(), filter->children.begin(), filter->children.end());
    }
    const std::weak_ptr<FilterGroupingListViewModel> weak = weak_from_this();
    m_backgroundQueue.async([weak, generation, rules = std::move(rules), activities = m_activities] {
        QHash<int64_t, double> seconds;
        for (const auto& [id, text] : rules) {
            try {
                const ZelmorDatabase::CompiledPredicate compiled(Predicate::fromJSON(text));
                double sum = 0;
                for (const AppActivity& activity : *activities)
                    if (compiled.evaluate(activity)) sum += activity.endDate - activity.startDate;
                seconds.insert(id, sum);
            } catch (const ZelmorDatabase::PredicateError&) {
            }
        }
        platform::DispatchQueue::main().async([weak, generation, seconds = std::move(seconds)] {
            const auto self = weak.lock();
            if (!self || generation != self->m_generation) return;
            self->m_seconds = seconds;
            self->m_badgeValuesChanged.onNext();
        });
    });
}

std::vector<std::shared_ptr<GroupingListElement>>
FilterGroupingListViewModel::makeHeaderElements(GroupingListElementCache& cache)
{
    subscribeIfNeeded();
    const Group group{Group::Kind::filters, std::nullopt};
    auto header =
        cache.virtualElement<VirtualGroupingListElement>(VirtualGroupingListElement::keyFor(group), [&] {
            return std::make_shared<VirtualGroupingListElement>(group, std::nullopt);
        });
    std::vector<GroupingListElement*> roots;
    if (m_filters)
        for (const FilterWrapper* root : m_filters->roots())
            roots.push_back(cache.filterElement(*root, m_filters).get());
    GroupingListElementCache::setChildren(*header, roots);
    m_owned.clear();
    for (const GroupingListElement* shown : header->displayableChildrenSubtree(true))
        m_owned.insert(shown);
    return {header};
}

bool FilterGroupingListViewModel::ownsElement(const GroupingListElement& element) const
{
    return m_owned.contains(&element);
}

std::optional<QString> FilterGroupingListViewModel::badgeValue(const GroupingListElement& element, bool) const
{
    const std::optional<int64_t> id = element.filterID();
    if (!id || !m_seconds.contains(*id)) return std::nullopt;
    const double seconds = m_seconds.value(*id);
    if (!(seconds >= 1)) return std::nullopt;
    return ZelmorDatabase::DurationFormatter::format(ZelmorDatabase::DurationFormatter::Style::compact,
                                                     seconds);
}

platform::rx::Observable<platform::rx::Unit> FilterGroupingListViewModel::badgeValuesChanged() const
{
    return m_badgeValuesChanged.asObservable();
}

bool FilterGroupingListViewModel::permissionAvailable(ZelmorDatabase::TeamMembership::Permission,
                                                      const GroupingListElement& element) const
{
    // Filters are the user's own.
    return ownsElement(element);
}

std::optional<Predicate> FilterGroupingListViewModel::predicate(const GroupingListElement& element) const
{
    const FilterWrapper* filter = element.filter();
    if (!filter || !filter->backingEntity || !filter->backingEntity->predicate) return std::nullopt;
    try {
        return Predicate::fromJSON(*filter->backingEntity->predicate);
    } catch (const ZelmorDatabase::PredicateError&) {
        return std::nullopt;
    }
}

Qt::DropAction FilterGroupingListViewModel::validateDrop(const platform::ui::Pasteboard& pasteboard,
                                                         Qt::DropActions operation,
                                                         const GroupingListElement& target)
{
    if (!ownsElement(target) || !target.filterID()) return Qt::IgnoreAction;
    for (const QString& type : GroupingListDropPayload::activityRowTypes()) {
        if (!pasteboard.hasType(type)) continue;
        const auto rows = GroupingListDropPayload::activityRows(pasteboard);
        if (!rows || rows->appActivityIDs.empty()) return Qt::IgnoreAction;
        if (operation & Qt::LinkAction) return Qt::LinkAction;
        if (operation & Qt::CopyAction) return Qt::CopyAction;
        return operation & Qt::MoveAction ? Qt::MoveAction : Qt::IgnoreAction;
    }
    return Qt::IgnoreAction;
}

GroupingListDropResult FilterGroupingListViewModel::acceptDrop(const platform::ui::Pasteboard& pasteboard,
                                                               Qt::DropActions operation,
                                                               const GroupingListElement& target)
{
    GroupingListDropResult result;
    if (!m_db || validateDrop(pasteboard, operation, target) == Qt::IgnoreAction) return result;
    const int64_t filterID = *target.filterID();
    const auto rows = GroupingListDropPayload::activityRows(pasteboard);
    result.insert({GroupingListDropType::Kind::predicate, std::nullopt});
    result.dropResult = m_db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& mutator) {
        std::vector<Predicate> predicates;
        for (const int64_t id : rows->appActivityIDs)
            if (const auto activity = mutator.appActivity(id))
                predicates.push_back(GroupingListDropPayload::predicateMatching(*activity));
        if (auto written = GroupingListDropPayload::rowsPredicate(pasteboard))
            predicates = {std::move(*written)};
        const auto filter = mutator.filter(filterID);
        if (predicates.empty() || !filter || filter->deletedAt) return false;
        const auto widened = GroupingListDropPayload::widen(filter->predicate, predicates);
        if (!widened) return false;
        mutator.setFilterPredicate(filterID, widened);
        return true;
    });
    return result;
}

} // namespace ZelmorUI
