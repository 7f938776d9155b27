#include "components/ui/VirtualGroupingListElement.h"

#include <QCoreApplication>

namespace ZelmorUI {

VirtualGroupingListElement::VirtualGroupingListElement(
    RepresentedGroup group, std::optional<ZelmorDatabase::TeamMembership> membership)
    : GroupingListElement(Kind::virtualElement, keyFor(group)), m_group(group),
      m_membership(std::move(membership))
{
}

QString VirtualGroupingListElement::keyFor(const RepresentedGroup& group)
{
    switch (group.kind) {
    case RepresentedGroup::Kind::filters:
        return QStringLiteral("filters");
    case RepresentedGroup::Kind::allActivities:
        return QStringLiteral("allActivities");
    case RepresentedGroup::Kind::unassigned:
        return QStringLiteral("unassigned");
    case RepresentedGroup::Kind::projectGroup:
        return group.membershipID ? QStringLiteral("space:%1").arg(*group.membershipID)
                                  : QStringLiteral("space:personal");
    }
    return {};
}

QString VirtualGroupingListElement::title() const
{
    switch (m_group.kind) {
    case RepresentedGroup::Kind::filters:
        return QCoreApplication::translate("GroupingListElement", "Filters", "Header of the saved filters.");
    case RepresentedGroup::Kind::allActivities:
        return QCoreApplication::translate("GroupingListElement", "All Activities",
                                           "Sidebar row that shows every activity, whatever its project.");
    case RepresentedGroup::Kind::unassigned:
        return QCoreApplication::translate("GroupingListElement", "Unassigned",
                                           "Sidebar row of the activities that belong to no project.");
    case RepresentedGroup::Kind::projectGroup:
        if (m_membership && !m_membership->title().isEmpty()) return m_membership->title();
        return QCoreApplication::translate("GroupingListElement", "Projects",
                                           "Sidebar header of the user's own (not a team's) projects.");
    }
    return {};
}

bool isHeaderElement(const GroupingListElement* element)
{
    if (!element || element->kind() != GroupingListElement::Kind::virtualElement) return false;
    return static_cast<const VirtualGroupingListElement*>(element)->isHeader();
}

} // namespace ZelmorUI
