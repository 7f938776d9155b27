#include "components/database/CombinedProjectsHolder.h"

#include "components/database/EntityRows.h"
#include "components/database/PotentiallyMutableDatabase.h"

#include <SQLiteCpp/Statement.h>

namespace ZelmorDatabase {

std::optional<int64_t> parseInt64Strictly(const QString& text)
{
    if (text.isEmpty() || text.size() > 20) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            !(i == 0 && c == QLatin1Char('-') && text.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

std::optional<int64_t> parseDecimalIdentifier(const QString& text)
{
    if (text.isEmpty() || text.size() > 19) return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    // Nineteen digits may still lie beyond the largest 64-bit value.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

CombinedProjectsHolder::CombinedProjectsHolder(const std::vector<Project>& liveProjects)
{
    std::map<std::optional<int64_t>, std::vector<Project>> bySpace;
    bySpace[std::nullopt];
    for (const Project& p : liveProjects)
        bySpace[p.membershipID].push_back(p);
    for (const auto& [membershipID, projects] : bySpace) {
        auto holder = std::make_shared<const ProjectsHolder>(membershipID, projects);
        for (const ProjectWrapper* w : holder->inTreeOrder())
            m_byID.insert(w->backingEntity->id, w);
        m_holders.emplace(membershipID, std::move(holder));
    }
}

std::shared_ptr<const CombinedProjectsHolder> CombinedProjectsHolder::fetch(SQLite::Database& connection)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kProjectColumns + " FROM projects WHERE deleted_at IS NULL";
    SQLite::Statement statement(connection, sql);
    std::vector<Project> projects;
    while (statement.executeStep())
        projects.push_back(rows::project(statement));
    return std::make_shared<const CombinedProjectsHolder>(projects);
}

std::shared_ptr<const CombinedProjectsHolder>
CombinedProjectsHolder::fetchLatest(const PotentiallyMutableDatabase& db)
{
    return db.read([](SQLite::Database& connection) { return fetch(connection); });
}

std::shared_ptr<const ProjectsHolder>
CombinedProjectsHolder::holder(std::optional<int64_t> membershipID) const
{
    const auto it = m_holders.find(membershipID);
    return it == m_holders.end() ? nullptr : it->second;
}

const ProjectWrapper* CombinedProjectsHolder::projectWithIDOrName(const QString& idOrName) const
{
    if (const auto id = parseInt64Strictly(idOrName))
        if (const ProjectWrapper* w = m_byID.value(*id)) return w;
    return projectWithName(idOrName);
}

const ProjectWrapper* CombinedProjectsHolder::projectWithName(const QString& name) const
{
    // std::map orders the personal space (no id) first.
    for (const auto& [membershipID, holder] : m_holders)
        for (const ProjectWrapper* w : holder->inTreeOrder())
            if (w->backingEntity->title == name) return w;
    return nullptr;
}

} // namespace ZelmorDatabase
