#pragma once

#include "app/lists/GroupingListViewController.h"

#include "components/database/ItemDurations.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/TaskActivity.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/GroupingListElement.h"

#include "platform/rx/BehaviorRelay.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace sidebartest {

// A temporary store: a personal tree of three levels (Work > Client A > Design,
// Work > Old (archived), Home) with a rule on Work; a team with the right to
// change its projects (Crew: Launch) and one without (Guests: Visit); two filters;
// twenty activities and five time entries.
struct SidebarFixture {
    SidebarFixture();
    ~SidebarFixture();

    // Fresh models of the current store into the project list's model.
    void reloadProjectModels();
    // A controller of the project list over `projectModel` (configure done).
    std::unique_ptr<GroupingListViewController> makeProjectList();
    std::unique_ptr<GroupingListViewController> makeFilterList();

    const ZelmorUI::GroupingListElement* element(const QString& key) const;
    const ZelmorUI::GroupingListElement* project(const QString& title) const;
    const ZelmorUI::GroupingListElement* filter(const QString& title) const;
    std::optional<ZelmorDatabase::Project> storedProject(int64_t id) const;
    std::optional<ZelmorDatabase::Filter> storedFilter(int64_t id) const;

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    QHash<QString, int64_t> projectIDs;
    QHash<QString, int64_t> filterIDs;
    int64_t crewID = 0;
    int64_t guestsID = 0;
    std::vector<int64_t> activityIDs;
    std::vector<ZelmorDatabase::TaskActivity> entries;
    platform::rx::BehaviorRelay<ZelmorDatabase::ItemDurations> durations{ZelmorDatabase::ItemDurations(true)};
    platform::rx::BehaviorRelay<std::vector<ZelmorDatabase::TaskActivity>> taskActivities;
    platform::rx::BehaviorRelay<std::vector<ZelmorDatabase::AppActivity>> appActivities;
    platform::rx::BehaviorRelay<bool> filtersVisible{true};
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> projectModel =
        std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> filterModel =
        std::make_shared<ZelmorUI::CombinedGroupingListViewModel>();
};

} // namespace sidebartest
