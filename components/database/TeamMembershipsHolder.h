#pragma once

#include "components/database/TeamMembership.h"

#include <SQLiteCpp/Database.h>

#include <memory>
#include <vector>

namespace ZelmorDatabase {

class TeamMembershipsHolder {
public:
    static std::shared_ptr<const TeamMembershipsHolder> fetch(SQLite::Database& connection);
    // Live memberships by team name, then id.
    const std::vector<TeamMembership>& memberships() const { return m_memberships; }
    const TeamMembership* membership(int64_t id) const;

private:
    std::vector<TeamMembership> m_memberships;
};

} // namespace ZelmorDatabase
