#pragma once

#include "components/database/ProjectWrapper.h"

#include <QHash>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {

// The live projects of one space (a team, or the personal one), immutable once
// built: safe to read from any thread.
class ProjectsHolder {
public:
    // `projects`: the space's live projects; those under a missing parent are left out.
    ProjectsHolder(std::optional<int64_t> membershipID, const std::vector<Project>& projects);
    ProjectsHolder(const ProjectsHolder&) = delete;
    ProjectsHolder& operator=(const ProjectsHolder&) = delete;

    const std::optional<int64_t>& membershipID() const { return m_membershipID; }
    const std::vector<const ProjectWrapper*>& roots() const { return m_roots; }
    // Every project, parents before children, siblings in order.
    const std::vector<const ProjectWrapper*>& inTreeOrder() const { return m_treeOrder; }
    // Ascending rule-list position: the last is tried first.
    const std::vector<const ProjectWrapper*>& byRuleListPosition() const { return m_byRuleListPosition; }
    const ProjectWrapper* wrapper(int64_t projectID) const { return m_byID.value(projectID); }

private:
    std::optional<int64_t> m_membershipID;
    std::deque<ProjectWrapper> m_storage; // stable addresses
    std::vector<const ProjectWrapper*> m_roots;
    std::vector<const ProjectWrapper*> m_treeOrder;
    std::vector<const ProjectWrapper*> m_byRuleListPosition;
    QHash<int64_t, const ProjectWrapper*> m_byID;
};

} // namespace ZelmorDatabase
