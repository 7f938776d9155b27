#include "components/ui/CombinedGroupingListViewModel.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PasteboardIDWrapper.h"
#include "components/ui/GroupingElementsPasteboard.h"
#include "components/ui/VirtualGroupingListElement.h"

#include "platform/ui/Pasteboard.h"

#include <QSet>

#include <algorithm>

namespace ZelmorUI {

using Group = VirtualGroupingListElement::RepresentedGroup;

CombinedGroupingListViewModel::CombinedGroupingListViewModel() = default;
CombinedGroupingListViewModel::~CombinedGroupingListViewModel()
{
    *m_alive = false;
}

void CombinedGroupingListViewModel::setModels(Models models)
{
    m_models = std::move(models);
    rebuild();
    m_modelsBag.dispose();
    const std::weak_ptr<bool> alive = m_alive;
    for (const auto& model : m_models)
        model->badgeValuesChanged()
            .subscribe([this, alive](const platform::rx::Unit&) {
                if (alive.lock()) m_badges.onNext();
            })
            .disposed(m_modelsBag);
    m_changes.onNext();
}

void CombinedGroupingListViewModel::bindModels(const platform::rx::Observable<Models>& models)
{
    m_bindBag.dispose();
    const std::weak_ptr<bool> alive = m_alive;
    models
        .subscribe([this, alive](const Models& value) {
            if (alive.lock()) setModels(value);
        })
        .disposed(m_bindBag);
}

void CombinedGroupingListViewModel::rebuild()
{
    m_cache.beginRebuild();
    m_headers.clear();
    for (const auto& model : m_models)
        for (auto& element : model->makeHeaderElements(m_cache))
            m_headers.push_back(std::move(element));
    m_cache.endRebuild();
    m_headerElements.clear();
    for (const auto& header : m_headers)
        m_headerElements.push_back(header.get());
}

void CombinedGroupingListViewModel::setDisplaysArchivedElements(bool displays)
{
    if (displays == m_displaysArchivedElements) return;
    m_displaysArchivedElements = displays;
    m_changes.onNext();
}

GroupingListViewModel* CombinedGroupingListViewModel::owner(const GroupingListElement& element) const
{
    for (const auto& model : m_models)
        if (model->ownsElement(element)) return model.get();
    return nullptr;
}

std::shared_ptr<const GroupingListElement>
CombinedGroupingListViewModel::shared(const GroupingListElement* element) const
{
    return m_cache.sharedElement(element);
}

std::optional<QString> CombinedGroupingListViewModel::badgeValue(const void* item,
                                                                 bool includeSubelements) const
{
    const GroupingListElement* found = element(item);
    GroupingListViewModel* model = found ? owner(*found) : nullptr;
    return model ? model->badgeValue(*found, includeSubelements) : std::nullopt;
}

bool CombinedGroupingListViewModel::permissionAvailable(ZelmorDatabase::TeamMembership::Permission permission,
                                                        const void* item) const
{
    const GroupingListElement* found = element(item);
    GroupingListViewModel* model = found ? owner(*found) : nullptr;
    return model && model->permissionAvailable(permission, *found);
}

GroupingListElement* CombinedGroupingListViewModel::allActivitiesElement() const
{
    return m_cache.element(
        VirtualGroupingListElement::keyFor(Group{Group::Kind::allActivities, std::nullopt}));
}

std::vector<const void*> CombinedGroupingListViewModel::defaultSelection() const
{
    if (GroupingListElement* all = allActivitiesElement()) return {all};
    return {};
}

std::vector<const void*>
CombinedGroupingListViewModel::selectedItems(const std::vector<const void*>& proposedItems,
                                             bool alsoIncludeChildren)
{
    const GroupingListElement* all = allActivitiesElement();
    const QSet<QString> previous(m_shownSelection.begin(), m_shownSelection.end());
    std::vector<const GroupingListElement*> picked;
    for (const void* item : proposedItems) {
        const GroupingListElement* found = element(item);
        if (!found || isHeaderElement(found)) continue;
        if (std::find(picked.begin(), picked.end(), found) == picked.end()) picked.push_back(found);
    }
    auto isNew = [&](const GroupingListElement* e) { return !previous.contains(e->persistentKey()); };

    if (all && std::find(picked.begin(), picked.end(), all) != picked.end() && picked.size() > 1) {
        if (isNew(all))
            picked = {all};
        else
            picked.erase(std::remove(picked.begin(), picked.end(), all), picked.end());
    }
    if (alsoIncludeChildren) {
        std::vector<const GroupingListElement*> widened;
        for (const GroupingListElement* e : picked) {
            const std::vector<const GroupingListElement*> adds =
                isNew(e) ? e->displayableChildrenSubtree(m_displaysArchivedElements)
                         : std::vector<const GroupingListElement*>{e};
            for (const GroupingListElement* add : adds)
                if (std::find(widened.begin(), widened.end(), add) == widened.end()) widened.push_back(add);
        }
        picked = std::move(widened);
    }

    std::vector<const void*> result(picked.begin(), picked.end());
    if (result.empty()) result = defaultSelection();
    return result;
}

void CombinedGroupingListViewModel::selectionDidChange(
    const std::vector<const GroupingListElement*>& elements)
{
    Elements selected;
    m_shownSelection.clear();
    for (const GroupingListElement* e : elements)
        if (auto kept = shared(e)) {
            m_shownSelection.push_back(kept->persistentKey());
            selected.push_back(std::move(kept));
        }
    m_selectedElements.accept(selected);
}

std::optional<ZelmorDatabase::Predicate> CombinedGroupingListViewModel::selectionPredicate() const
{
    std::vector<ZelmorDatabase::Predicate> rules;
    for (const auto& selected : m_selectedElements.value()) {
        if (selected.get() == allActivitiesElement()) return std::nullopt;
        GroupingListViewModel* model = owner(*selected);
        if (!model) continue;
        if (auto rule = model->predicate(*selected)) rules.push_back(std::move(*rule));
    }
    return ZelmorDatabase::mergeAsOrPredicate(rules,
                                              ZelmorDatabase::OptimizationLevel::flattenAndDeduplicate);
}

std::optional<ActivityPredicate> CombinedGroupingListViewModel::activityPredicate(const Elements& selected)
{
    std::set<std::optional<int64_t>> projects;
    std::vector<ZelmorDatabase::Predicate> rules;
    bool filters = false;
    for (const auto& element : selected) {
        if (element->kind() == GroupingListElement::Kind::virtualElement) {
            const auto& group = static_cast<const VirtualGroupingListElement&>(*element).representedGroup();
            if (group.kind == Group::Kind::allActivities) return std::nullopt;
            if (group.kind == Group::Kind::unassigned) projects.insert(std::nullopt);
        } else if (const auto id = element->projectID()) {
            projects.insert(*id);
        } else if (const ZelmorDatabase::FilterWrapper* filter = element->filter()) {
            filters = true;
            if (!filter->backingEntity || !filter->backingEntity->predicate) continue;
            try {
                rules.push_back(ZelmorDatabase::Predicate::fromJSON(*filter->backingEntity->predicate));
            } catch (const ZelmorDatabase::PredicateError&) {
                // A rule that cannot be read lets nothing through rather than everything.
            }
        }
    }
    if (filters) {
        auto merged = ZelmorDatabase::mergeAsOrPredicate(
            rules, ZelmorDatabase::OptimizationLevel::flattenAndDeduplicate);
        if (!merged) return ActivityPredicate::projects({});
        return ActivityPredicate::rule(std::move(*merged));
    }
    if (projects.empty()) return std::nullopt;
    return ActivityPredicate::projects(std::move(projects));
}

platform::rx::Observable<std::optional<ActivityPredicate>>
CombinedGroupingListViewModel::selectedActivityPredicate() const
{
    return m_selectedElements.asObservable().map(
        [](const Elements& selected) { return activityPredicate(selected); });
}

const void* CombinedGroupingListViewModel::item(const QVariant& persistentObject) const
{
    if (persistentObject.typeId() != QMetaType::QString) return nullptr;
    const QString key = persistentObject.toString();
    if (key.size() > 64) return nullptr;
    // Only the forms written below; anything else (an edited settings file) is ignored.
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon < 0) return nullptr;
    const QString kind = key.left(colon);
    const QString rest = key.mid(colon + 1);
    if (kind == QLatin1String("space") && rest == QLatin1String("personal")) return m_cache.element(key);
    if (kind != QLatin1String("project") && kind != QLatin1String("filter") && kind != QLatin1String("space"))
        return nullptr;
    const std::optional<int64_t> id = ZelmorDatabase::parseInt64Strictly(rest);
    if (!id || QString::number(*id) != rest) return nullptr;
    return m_cache.element(key);
}

QVariant CombinedGroupingListViewModel::persistentObject(const void* item) const
{
    const GroupingListElement* found = element(item);
    if (!found) return {};
    const QString& key = found->persistentKey();
    if (key.startsWith(QLatin1String("project:")) || key.startsWith(QLatin1String("filter:")) ||
        key.startsWith(QLatin1String("space:")))
        return key;
    return {};
}

bool CombinedGroupingListViewModel::writeItems(const std::vector<const void*>& items,
                                               platform::ui::Pasteboard& pasteboard) const
{
    std::vector<GroupingElementsPasteboard::Entry> entries;
    for (const void* item : items) {
        const GroupingListElement* found = element(item);
        if (!found) continue;
        if (const auto id = found->projectID())
            entries.push_back({GroupingElementsPasteboard::Entry::Kind::project, *id});
        else if (const auto filterID = found->filterID())
            entries.push_back({GroupingElementsPasteboard::Entry::Kind::filter, *filterID});
    }
    if (entries.empty() || !GroupingElementsPasteboard::write(entries, pasteboard)) return false;
    const QString source = QString::fromLatin1(ZelmorDatabase::kPasteboardSourceType);
    if (platform::ui::Pasteboard::isRegisteredType(source))
        pasteboard.setData(source, QByteArray(ZelmorDatabase::kPasteboardSourceValue));
    return true;
}

Qt::DropAction CombinedGroupingListViewModel::validateDrop(const platform::ui::Pasteboard& pasteboard,
                                                           Qt::DropActions operation,
                                                           const void* proposedItem, int proposedChildIndex)
{
    (void)proposedChildIndex; // a drop between rows lands on their parent
    GroupingListElement* target = element(proposedItem);
    GroupingListViewModel* model = target ? owner(*target) : nullptr;
    return model ? model->validateDrop(pasteboard, operation, *target) : Qt::IgnoreAction;
}

GroupingListDropResult CombinedGroupingListViewModel::acceptDrop(const platform::ui::Pasteboard& pasteboard,
                                                                 Qt::DropActions operation, const void* item,
                                                                 int childIndex)
{
    (void)childIndex;
    GroupingListElement* target = element(item);
    GroupingListViewModel* model = target ? owner(*target) : nullptr;
    if (!model) return {};
    return model->acceptDrop(pasteboard, operation, *target);
}

} // namespace ZelmorUI
