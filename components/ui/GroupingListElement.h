#pragma once

#include "components/database/FilterWrapper.h"
#include "components/database/ProjectWrapper.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ZelmorUI {

class GroupingListElementCache;

// One row of the project sidebar or the filter list: a project, a filter, or a
// virtual element (VirtualGroupingListElement). Elements keep their identity
// across rebuilds of the lists (the cache hands out the same object for the same
// persistent key), so expansion and selection follow them when rows move.
class GroupingListElement {
public:
    enum class Kind { project, filter, virtualElement };

    virtual ~GroupingListElement();
    GroupingListElement(const GroupingListElement&) = delete;
    GroupingListElement& operator=(const GroupingListElement&) = delete;

    Kind kind() const { return m_kind; }
    // The element as a project or a filter; none for other elements. The wrappers
    // live as long as the element holds them.
    const ZelmorDatabase::ProjectWrapper* project() const { return m_project; }
    const ZelmorDatabase::FilterWrapper* filter() const { return m_filter; }
    std::optional<int64_t> projectID() const;
    std::optional<int64_t> filterID() const;

    // Children in sibling order, archived ones included or left out.
    const std::vector<GroupingListElement*>& children(bool includingArchived) const
    {
        return includingArchived ? m_children : m_unarchivedChildren;
    }
    GroupingListElement* parentElement() const { return m_parent; }

    // Whether the title may be edited in place.
    virtual bool isEditableInPlace() const { return m_kind != Kind::virtualElement; }
    // The project or one of its parents is archived.
    bool isArchived() const;
    virtual QString title() const;
    // Invalid for elements without a colour of their own.
    QColor color() const;
    // The space the element belongs to: a team's membership, none for personal ones.
    virtual std::optional<int64_t> membershipID() const;

    // "project:<id>", "filter:<id>", "space:<id>" (or "space:personal") and the
    // names of the fixed virtual elements.
    const QString& persistentKey() const { return m_key; }

    // The element and its descendants as the list shows them: what a collapsed
    // element stands for in a selection.
    std::vector<const GroupingListElement*> displayableChildrenSubtree(bool includingArchived) const;
    // True when `other` is this element or lies below it.
    bool isSelfOrAncestorOf(const GroupingListElement& other) const;

    // The project of a selection of exactly one element that stands for a stored
    // project; none for any other selection.
    static std::optional<ZelmorDatabase::Project>
    singleSelectedProject(const std::vector<const GroupingListElement*>& selected);
    static std::optional<ZelmorDatabase::Project>
    singleSelectedProject(const std::vector<std::shared_ptr<const GroupingListElement>>& selected);

protected:
    GroupingListElement(Kind kind, QString key);

private:
    friend class GroupingListElementCache;

    Kind m_kind;
    QString m_key;
    const ZelmorDatabase::ProjectWrapper* m_project = nullptr;
    const ZelmorDatabase::FilterWrapper* m_filter = nullptr;
    std::shared_ptr<const void> m_wrapperOwner;
    GroupingListElement* m_parent = nullptr;
    std::vector<GroupingListElement*> m_children;
    std::vector<GroupingListElement*> m_unarchivedChildren;
};

// Hands out elements by persistent key. A rebuild asks for every element it
// shows; those it did not ask for are released at the rebuild after next, so an
// outline still holding the previous rows never sees a freed element.
class GroupingListElementCache {
public:
    GroupingListElementCache();
    ~GroupingListElementCache();

    void beginRebuild();
    // The project's element with its sub-projects (recursively), refreshed to the
    // given wrapper; `owner` keeps the wrapper alive.
    std::shared_ptr<GroupingListElement> projectElement(const ZelmorDatabase::ProjectWrapper& project,
                                                        const std::shared_ptr<const void>& owner);
    std::shared_ptr<GroupingListElement> filterElement(const ZelmorDatabase::FilterWrapper& filter,
                                                       const std::shared_ptr<const void>& owner);
    // A virtual element under `key`, made by `make` the first time.
    template <typename T, typename Make> std::shared_ptr<T> virtualElement(const QString& key, Make make)
    {
        std::shared_ptr<GroupingListElement>& slot = m_current[key];
        if (!slot) slot = lookUp(key);
        if (!slot) slot = make();
        return std::static_pointer_cast<T>(slot);
    }
    // Makes `children` the children of `parent` (headers and virtual parents).
    static void setChildren(GroupingListElement& parent, const std::vector<GroupingListElement*>& children);
    void endRebuild();

    // The live element behind an untyped item, or null when the item is not one.
    GroupingListElement* element(const void* item) const { return m_byAddress.value(item); }
    GroupingListElement* element(const QString& key) const;
    // The live element that keeps itself (and what it shows) alive.
    std::shared_ptr<GroupingListElement> sharedElement(const void* item) const;

private:
    std::shared_ptr<GroupingListElement> lookUp(const QString& key) const;

    QHash<QString, std::shared_ptr<GroupingListElement>> m_current;
    QHash<QString, std::shared_ptr<GroupingListElement>> m_previous;
    QHash<QString, std::shared_ptr<GroupingListElement>> m_retired;
    QHash<const void*, GroupingListElement*> m_byAddress;
};

} // namespace ZelmorUI
