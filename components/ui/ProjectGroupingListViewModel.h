#pragma once

#include "components/database/ItemDurations.h"
#include "components/database/ProjectsHolder.h"
#include "components/database/TaskActivity.h"
#include "components/database/TeamMembership.h"
#include "components/ui/GroupingListViewModel.h"
#include "components/ui/VirtualGroupingListElement.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"

#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// The projects of one space under its header; the personal space also leads with
// All Activities and Unassigned. Badges show the time per project from the
// durations stream.
class ProjectGroupingListViewModel : public GroupingListViewModel,
                                     public std::enable_shared_from_this<ProjectGroupingListViewModel> {
public:
    ProjectGroupingListViewModel(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
        std::shared_ptr<const ZelmorDatabase::ProjectsHolder> projects,
        std::optional<ZelmorDatabase::TeamMembership> membership, bool userHasTeams,
        platform::rx::Observable<ZelmorDatabase::ItemDurations> totalDurationsByElement,
        platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> normalTaskActivities);
    ~ProjectGroupingListViewModel() override;

    // What the sidebar accepts dropped onto projects.
    static QStringList supportedDragTypes();

    const std::optional<ZelmorDatabase::TeamMembership>& membership() const { return m_membership; }
    std::optional<int64_t> membershipID() const
    {
        return m_projects ? m_projects->membershipID() : std::nullopt;
    }
    const std::shared_ptr<const ZelmorDatabase::ProjectsHolder>& projects() const { return m_projects; }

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

    // The seconds of a project, with or without its sub-projects (archived ones too).
    double duration(const ZelmorDatabase::ProjectWrapper& project, bool includeSubprojects) const;

private:
    enum class DropPlan { none, move, assign, widenWithRows, addHostRule };
    // What a drop would do; validation and acceptance both ask.
    DropPlan plan(const platform::ui::Pasteboard& pasteboard, const GroupingListElement& target) const;
    void subscribeIfNeeded();
    bool mayModifyProjects() const;

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::shared_ptr<const ZelmorDatabase::ProjectsHolder> m_projects;
    std::optional<ZelmorDatabase::TeamMembership> m_membership;
    bool m_userHasTeams;
    std::optional<ZelmorDatabase::ItemDurations> m_durations;
    std::vector<ZelmorDatabase::TaskActivity> m_taskActivities;
    platform::rx::PublishSubject<platform::rx::Unit> m_badgeValuesChanged;
    QSet<const GroupingListElement*> m_owned;
    platform::rx::Observable<ZelmorDatabase::ItemDurations> m_durationsInput;
    platform::rx::Observable<std::vector<ZelmorDatabase::TaskActivity>> m_taskActivitiesInput;
    bool m_subscribed = false;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
