#pragma once

#include "components/database/TeamMembership.h"
#include "components/ui/GroupingListElement.h"

#include <optional>

namespace ZelmorUI {

// A row that stands for no stored project or filter: All Activities, Unassigned,
// the header of a space's projects, the header of the filters.
class VirtualGroupingListElement : public GroupingListElement {
public:
    struct RepresentedGroup {
        enum class Kind {
            filters,      // the header of the saved filters
            projectGroup, // the header of one space's projects; carries the space
            allActivities,
            unassigned,
        };
        Kind kind = Kind::allActivities;
        // The space of a project group: a team's membership id, none for personal ones.
        std::optional<int64_t> membershipID;
        bool operator==(const RepresentedGroup&) const = default;
    };

    VirtualGroupingListElement(RepresentedGroup group,
                               std::optional<ZelmorDatabase::TeamMembership> membership);

    static QString keyFor(const RepresentedGroup& group);

    const RepresentedGroup& representedGroup() const { return m_group; }
    const std::optional<ZelmorDatabase::TeamMembership>& membership() const { return m_membership; }
    void setMembership(std::optional<ZelmorDatabase::TeamMembership> membership)
    {
        m_membership = std::move(membership);
    }

    // A header: a space's projects or the filters; never selected or collapsed.
    bool isHeader() const
    {
        return m_group.kind == RepresentedGroup::Kind::projectGroup ||
               m_group.kind == RepresentedGroup::Kind::filters;
    }

    QString title() const override;
    std::optional<int64_t> membershipID() const override { return m_group.membershipID; }

private:
    RepresentedGroup m_group;
    std::optional<ZelmorDatabase::TeamMembership> m_membership;
};

// Whether an element is a header row.
bool isHeaderElement(const GroupingListElement* element);

} // namespace ZelmorUI
