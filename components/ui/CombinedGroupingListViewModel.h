#pragma once

#include "components/ui/ActivityPredicate.h"
#include "components/ui/GroupingListElement.h"
#include "components/ui/GroupingListViewModel.h"

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class Pasteboard;
}

namespace ZelmorUI {

// The model of one grouping list (the project sidebar or the filter list): the
// parts it is handed, one after the other, with the selection rules, badges,
// drags and drops. Items are untyped pointers to GroupingListElements; anything
// else is not an item of this model.
class CombinedGroupingListViewModel {
public:
    using Models = std::vector<std::shared_ptr<GroupingListViewModel>>;
    using Elements = std::vector<std::shared_ptr<const GroupingListElement>>;

    CombinedGroupingListViewModel();
    ~CombinedGroupingListViewModel();
    CombinedGroupingListViewModel(const CombinedGroupingListViewModel&) = delete;
    CombinedGroupingListViewModel& operator=(const CombinedGroupingListViewModel&) = delete;

    // Replaces the parts; the list reloads.
    void setModels(Models models);
    // Takes every value of the stream as the parts.
    void bindModels(const platform::rx::Observable<Models>& models);

    const std::vector<GroupingListElement*>& headerElements() const { return m_headerElements; }
    bool displaysArchivedElements() const { return m_displaysArchivedElements; }
    void setDisplaysArchivedElements(bool displays);

    // Emits whenever the shown elements change (after the change).
    platform::rx::Observable<platform::rx::Unit> changes() const { return m_changes.asObservable(); }
    // Emits when badges changed but the rows did not.
    platform::rx::Observable<platform::rx::Unit> badgeValuesChanged() const
    {
        return m_badges.asObservable();
    }

    GroupingListElement* element(const void* item) const { return m_cache.element(item); }
    // The shown element of a persistent key (virtual rows included).
    GroupingListElement* element(const QString& key) const { return m_cache.element(key); }
    std::optional<QString> badgeValue(const void* item, bool includeSubelements) const;
    bool permissionAvailable(ZelmorDatabase::TeamMembership::Permission permission, const void* item) const;

    // The selection rules: headers are dropped; All Activities stands alone (a new
    // pick of it wins, other new picks replace it); with alsoInclude..., the shown
    // children of newly picked elements join; nothing proposed gives the default
    // (All Activities in the project list, nothing in the filter list).
    std::vector<const void*> selectedItems(const std::vector<const void*>& proposedItems,
                                           bool alsoIncludeChildrenOfAnyNewlySelectedItems);
    std::vector<const void*> defaultSelection() const;
    // What is selected now, with collapsed elements standing for their sub-trees.
    void selectionDidChange(const std::vector<const GroupingListElement*>& elements);
    const platform::rx::BehaviorRelay<Elements>& selectedElements() const { return m_selectedElements; }
    // The rule the selection filters by: none for All Activities or an empty
    // selection; the selected rules joined by OR otherwise.
    std::optional<ZelmorDatabase::Predicate> selectionPredicate() const;
    GroupingListElement* allActivitiesElement() const;
    // What the selection lets through, for the activity lists: none for All
    // Activities or nothing selected; the selected projects (Unassigned as none) in
    // the project list; the selected filters' rules joined by OR in the filter list.
    static std::optional<ActivityPredicate> activityPredicate(const Elements& selected);
    platform::rx::Observable<std::optional<ActivityPredicate>> selectedActivityPredicate() const;

    // Expanded rows kept across launches: "project:<id>", "filter:<id>", "space:<id>".
    const void* item(const QVariant& persistentObject) const;
    QVariant persistentObject(const void* item) const;

    // Writes the dragged projects or filters; false when there is nothing to drag.
    bool writeItems(const std::vector<const void*>& items, platform::ui::Pasteboard& pasteboard) const;
    Qt::DropAction validateDrop(const platform::ui::Pasteboard& pasteboard, Qt::DropActions operation,
                                const void* proposedItem, int proposedChildIndex);
    GroupingListDropResult acceptDrop(const platform::ui::Pasteboard& pasteboard, Qt::DropActions operation,
                                      const void* item, int childIndex);

private:
    void rebuild();
    GroupingListViewModel* owner(const GroupingListElement& element) const;
    std::shared_ptr<const GroupingListElement> shared(const GroupingListElement* element) const;

    Models m_models;
    GroupingListElementCache m_cache;
    std::vector<std::shared_ptr<GroupingListElement>> m_headers;
    std::vector<GroupingListElement*> m_headerElements;
    bool m_displaysArchivedElements = false;
    std::vector<QString> m_shownSelection; // keys of the last selection told
    platform::rx::PublishSubject<platform::rx::Unit> m_changes;
    platform::rx::PublishSubject<platform::rx::Unit> m_badges;
    platform::rx::BehaviorRelay<Elements> m_selectedElements;
    platform::rx::DisposeBag m_modelsBag;
    platform::rx::DisposeBag m_bindBag;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace ZelmorUI
