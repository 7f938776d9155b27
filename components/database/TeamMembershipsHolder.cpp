#include "components/database/TeamMembershipsHolder.h"

#include "components/database/EntityRows.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

namespace ZelmorDatabase {

std::shared_ptr<const TeamMembershipsHolder> TeamMembershipsHolder::fetch(SQLite::Database& connection)
{
    static const std::string sql = std::string("SELECT ") + rows::kTeamMembershipColumns +
                                   " FROM team_memberships WHERE deleted_at IS NULL ORDER BY team_name, id";
    auto holder = std::make_shared<TeamMembershipsHolder>();
    SQLite::Statement s(connection, sql);
    while (s.executeStep())
        holder->m_memberships.push_back(rows::teamMembership(s));
    return holder;
}

const TeamMembership* TeamMembershipsHolder::membership(int64_t id) const
{
    const auto it = std::find_if(m_memberships.begin(), m_memberships.end(),
                                 [&](const TeamMembership& m) { return m.id == id; });
    return it == m_memberships.end() ? nullptr : &*it;
}

} // namespace ZelmorDatabase
