#pragma once

#include "components/database/AppActivity.h"
#include "components/database/FiltersHolder.h"
#include "components/ui/GroupingListViewModel.h"
#include "components/ui/VirtualGroupingListElement.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// The saved filters under their header. A filter's badge is the time of the
// activities its rule matches, computed on the background queue while the list
// is visible.
class FilterGroupingListViewModel : public GroupingListViewModel,
                                    public std::enable_shared_from_this<FilterGroupingListViewModel> {
public:
    FilterGroupingListViewModel(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
        std::shared_ptr<const ZelmorDatabase::FiltersHolder> filters,
        platform::rx::Observable<std::vector<ZelmorDatabase::AppActivity>> normalAppActivities,
        platform::rx::Observable<bool> visible,
        platform::DispatchQueue backgroundQueue = platform::DispatchQueue::global());
    ~FilterGroupingListViewModel() override;

    static QStringList supportedDragTypes();

    std::vector<std::shared_ptr<GroupingListElement>>
    makeHeaderElements(GroupingListElementCache& cache) override;
    bool ownsElement(const GroupingListElement& element) const override;
    std::optional<QString> badgeValue(const GroupingListElement& element,
                                      bool includeSubelements) const override;
    platform::rx::Observable<platform::rx::Unit> badgeValuesChanged() const override;
    bool permissionAvailable(ZelmorDatabase::TeamMembership::Permission permission,
                             const GroupingListElement& element) const override;
    std::optional<ZelmorDatabase::Predicate> predicate(const GroupingListElement& element) const override;
    Qt::DropAction validateDrop(const platform::ui::Pasteboard& pasteboard, Qt::DropActions operation,
                                const GroupingListElement& target) override;
    GroupingListDropResult acceptDrop(const platform::ui::Pasteboard& pasteboard, Qt::DropActions operation,
                                      const GroupingListElement& target) override;

private:
    void subscribeIfNeeded();
    void recompute();

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::shared_ptr<const ZelmorDatabase::FiltersHolder> m_filters;
    platform::rx::Observable<std::vector<ZelmorDatabase::AppActivity>> m_activitiesInput;
    platform::rx::Observable<bool> m_visibleInput;
    platform::DispatchQueue m_backgroundQueue;
    std::shared_ptr<const std::vector<ZelmorDatabase::AppActivity>> m_activities;
    bool m_visible = false;
    bool m_stale = true;
    int m_generation = 0;
    QHash<int64_t, double> m_seconds;
    QSet<const GroupingListElement*> m_owned;
    platform::rx::PublishSubject<platform::rx::Unit> m_badgeValuesChanged;
    bool m_subscribed = false;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
