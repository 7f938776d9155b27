#pragma once

#include "components/ui/ActivityListDisplayable.h"
#include "components/ui/ActivityGroupIdentity.h"

#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class CombinedProjectsHolder;
}

namespace ZelmorUI {

// A row of a hierarchical list: a group of activities and time entries and its
// sub-groups. The tree is built at once and not changed afterwards, so it may be
// read from any thread. A node knows its parent and its index there, and its
// children are stored, so walking the tree never searches.
//
// A node lives as long as its tree: the root owns its descendants. To keep a node
// alive, hold the root (or an aliasing shared_ptr made from it).
class ActivityListHierarchyNode : public ActivityListDisplayable {
public:
    // What starting a timer from the row suggests; both fields may be absent.
    struct TimerSuggestion {
        std::optional<int64_t> projectID;
        std::optional<QString> title;
        bool operator==(const TimerSuggestion&) const = default;
    };

    struct ClosestItem {
        const ActivityListHierarchyNode* item = nullptr;
        // Seconds between the moment and the item's nearest activity: 0 inside one,
        // unless only the distance to the edges counts.
        double distance = 0;
    };

    // Equal for the same group in every rebuild of the tree.
    const DetailedGroupSpecifierChain& id() const { return m_id; }
    // The specifiers that define this node, in order (more than one where a
    // single child was absorbed into its parent).
    const std::vector<DetailedGroupSpecifierWithHash>& types() const { return m_id.ownSpecifiers(); }

    ActivityListHierarchyNode* parent() const { return m_parent; }
    // The position among the parent's children; 0 for the root.
    int indexInParent() const { return m_indexInParent; }
    const std::vector<std::unique_ptr<ActivityListHierarchyNode>>& children() const { return m_children; }
    // The same children as rows, in the same order.
    const std::vector<const ActivityListDisplayable*>& childItems() const { return m_childItems; }

    // The activities and time entries under the node (its own and its
    // descendants'), in tree order.
    std::vector<ActivityWrapper> activityTree() const;
    // The activities that belong to the node itself rather than to a child.
    const std::vector<ActivityWrapper>& ownActivities() const { return m_ownActivities; }

    // The node and its ancestors, from the root down to the node.
    std::vector<const ActivityListHierarchyNode*> ancestorChain() const;
    std::optional<TimerSuggestion> ownTimerSuggestion() const;
    std::optional<TimerSuggestion> timerSuggestion() const;

    // The descendant (or the node itself, for a node without children) whose
    // activities lie closest to `date`; the first in tree order on a tie.
    std::optional<ClosestItem> closestItem(double date, bool onlyCalculateDistanceToEdges) const;

    // ActivityListDisplayable
    std::optional<ZelmorDatabase::DateRangeHolder> dateRange() const override { return m_dateRange; }
    double duration() const override { return m_duration; }
    ActivityListDetail firstDetailObject() const override;
    ActivityListDetail secondDetailObject() const override;
    QString titleText() const override;
    std::vector<ActivityWrapper> activities() const override { return activityTree(); }
    std::vector<ActivityWrapper> firstActivityList() const override;
    std::vector<ZelmorDatabase::DateRangeHolder> dateRanges() const override;
    std::vector<PasteboardWritableWrappable> pasteboardObjects() const override;

private:
    friend class HierarchyBuilder;
    ActivityListHierarchyNode() = default;

    DetailedGroupSpecifierChain m_id;
    ActivityListHierarchyNode* m_parent = nullptr;
    int m_indexInParent = 0;
    std::vector<std::unique_ptr<ActivityListHierarchyNode>> m_children;
    std::vector<const ActivityListDisplayable*> m_childItems;
    std::vector<ActivityWrapper> m_ownActivities;
    // The spans the node counts, cut to the tree's range (own activities only).
    std::vector<ZelmorDatabase::DateRangeHolder> m_ownSpans;
    double m_duration = 0;
    std::optional<ZelmorDatabase::DateRangeHolder> m_dateRange;
    // The root keeps the projects the specifiers point into alive.
    std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> m_projects;
};

} // namespace ZelmorUI
