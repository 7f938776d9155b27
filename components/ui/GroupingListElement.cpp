#include "components/ui/GroupingListElement.h"

#include <functional>

namespace ZelmorUI {

GroupingListElement::GroupingListElement(Kind kind, QString key) : m_kind(kind), m_key(std::move(key)) {}

GroupingListElement::~GroupingListElement() = default;

std::optional<int64_t> GroupingListElement::projectID() const
{
    if (!m_project || !m_project->backingEntity) return std::nullopt;
    return m_project->backingEntity->id;
}

std::optional<ZelmorDatabase::Project>
GroupingListElement::singleSelectedProject(const std::vector<const GroupingListElement*>& selected)
{
    if (selected.size() != 1 || !selected.front()) return std::nullopt;
    const ZelmorDatabase::ProjectWrapper* project = selected.front()->project();
    if (!project) return std::nullopt;
    return project->backingEntity;
}

std::optional<ZelmorDatabase::Project> GroupingListElement::singleSelectedProject(
    const std::vector<std::shared_ptr<const GroupingListElement>>& selected)
{
    if (selected.size() != 1) return std::nullopt;
    return singleSelectedProject(std::vector<const GroupingListElement*>{selected.front().get()});
}

std::optional<int64_t> GroupingListElement::filterID() const
{
    if (!m_filter || !m_filter->backingEntity) return std::nullopt;
    return m_filter->backingEntity->id;
}

bool GroupingListElement::isArchived() const
{
    return m_project && m_project->isTransitivelyArchived;
}

QString GroupingListElement::title() const
{
    if (m_project && m_project->backingEntity) return m_project->backingEntity->title;
    if (m_filter && m_filter->backingEntity) return m_filter->backingEntity->title;
    return {};
}

QColor GroupingListElement::color() const
{
    if (!m_project || !m_project->backingEntity) return {};
    const QColor color(m_project->backingEntity->color);
    return color.isValid() ? color : QColor();
}

std::optional<int64_t> GroupingListElement::membershipID() const
{
    return m_project ? m_project->membershipID : std::nullopt;
}

std::vector<const GroupingListElement*>
GroupingListElement::displayableChildrenSubtree(bool includingArchived) const
{
    std::vector<const GroupingListElement*> result;
    std::function<void(const GroupingListElement&)> visit = [&](const GroupingListElement& element) {
        result.push_back(&element);
        for (const GroupingListElement* child : element.children(includingArchived))
            visit(*child);
    };
    visit(*this);
    return result;
}

bool GroupingListElement::isSelfOrAncestorOf(const GroupingListElement& other) const
{
    for (const GroupingListElement* element = &other; element; element = element->m_parent)
        if (element == this) return true;
    return false;
}

// Cache.

GroupingListElementCache::GroupingListElementCache() = default;
GroupingListElementCache::~GroupingListElementCache() = default;

void GroupingListElementCache::beginRebuild()
{
    m_retired = std::move(m_previous);
    m_previous = std::move(m_current);
    m_current.clear();
}

std::shared_ptr<GroupingListElement> GroupingListElementCache::lookUp(const QString& key) const
{
    if (auto found = m_previous.value(key)) return found;
    return m_retired.value(key);
}

GroupingListElement* GroupingListElementCache::element(const QString& key) const
{
    return m_current.value(key).get();
}

std::shared_ptr<GroupingListElement> GroupingListElementCache::sharedElement(const void* item) const
{
    const GroupingListElement* found = element(item);
    return found ? m_current.value(found->persistentKey()) : nullptr;
}

namespace {

class StoredElement : public GroupingListElement {
public:
    StoredElement(Kind kind, QString key) : GroupingListElement(kind, std::move(key)) {}
};

} // namespace

std::shared_ptr<GroupingListElement>
GroupingListElementCache::projectElement(const ZelmorDatabase::ProjectWrapper& project,
                                         const std::shared_ptr<const void>& owner)
{
    const QString key =
        QStringLiteral("project:%1").arg(project.backingEntity ? project.backingEntity->id : 0);
    std::shared_ptr<GroupingListElement>& slot = m_current[key];
    if (!slot) slot = lookUp(key);
    if (!slot) slot = std::make_shared<StoredElement>(GroupingListElement::Kind::project, key);
    std::shared_ptr<GroupingListElement> element = slot;
    element->m_project = &project;
    element->m_wrapperOwner = owner;
    element->m_parent = nullptr;
    std::vector<GroupingListElement*> children;
    for (const ZelmorDatabase::ProjectWrapper* child : project.children)
        children.push_back(projectElement(*child, owner).get());
    setChildren(*element, children);
    return element;
}

std::shared_ptr<GroupingListElement>
GroupingListElementCache::filterElement(const ZelmorDatabase::FilterWrapper& filter,
                                        const std::shared_ptr<const void>& owner)
{
    const QString key = QStringLiteral("filter:%1").arg(filter.backingEntity ? filter.backingEntity->id : 0);
    std::shared_ptr<GroupingListElement>& slot = m_current[key];
    if (!slot) slot = lookUp(key);
    if (!slot) slot = std::make_shared<StoredElement>(GroupingListElement::Kind::filter, key);
    std::shared_ptr<GroupingListElement> element = slot;
    element->m_filter = &filter;
    element->m_wrapperOwner = owner;
    element->m_parent = nullptr;
    std::vector<GroupingListElement*> children;
    for (const ZelmorDatabase::FilterWrapper* child : filter.children)
        children.push_back(filterElement(*child, owner).get());
    setChildren(*element, children);
    return element;
}

void GroupingListElementCache::setChildren(GroupingListElement& parent,
                                           const std::vector<GroupingListElement*>& children)
{
    parent.m_children = children;
    parent.m_unarchivedChildren.clear();
    for (GroupingListElement* child : children) {
        child->m_parent = &parent;
        if (!child->isArchived()) parent.m_unarchivedChildren.push_back(child);
    }
}

void GroupingListElementCache::endRebuild()
{
    m_byAddress.clear();
    for (const auto& element : std::as_const(m_current)) {
        m_byAddress.insert(element.get(), element.get());
        // Top-level elements have no parent; a child re-parents itself above.
        if (element->m_parent && !m_current.contains(element->m_parent->m_key)) element->m_parent = nullptr;
    }
}

} // namespace ZelmorUI
