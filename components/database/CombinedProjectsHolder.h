#pragma once

#include "components/database/ProjectsHolder.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace ZelmorDatabase {

class PotentiallyMutableDatabase;

// Every space's projects: the personal space (always present, under no
// membership id) and one holder per team that has projects.
class CombinedProjectsHolder {
public:
    explicit CombinedProjectsHolder(const std::vector<Project>& liveProjects);

    static std::shared_ptr<const CombinedProjectsHolder> fetch(SQLite::Database& connection);
    static std::shared_ptr<const CombinedProjectsHolder> fetchLatest(const PotentiallyMutableDatabase& db);

    const std::map<std::optional<int64_t>, std::shared_ptr<const ProjectsHolder>>& holders() const
    {
        return m_holders;
    }
    std::shared_ptr<const ProjectsHolder> holder(std::optional<int64_t> membershipID) const;
    const QHash<int64_t, const ProjectWrapper*>& projectsByID() const { return m_byID; }
    // Stands for "no project" where a lookup finds none.
    const ProjectWrapper& fallback() const { return m_fallback; }

    // A decimal id (strictly a 64-bit integer) first, else the exact title, the
    // personal space before the teams.
    const ProjectWrapper* projectWithIDOrName(const QString& idOrName) const;
    // The project of exactly that title, the personal space before the teams.
    const ProjectWrapper* projectWithName(const QString& name) const;

private:
    std::map<std::optional<int64_t>, std::shared_ptr<const ProjectsHolder>> m_holders;
    QHash<int64_t, const ProjectWrapper*> m_byID;
    ProjectWrapper m_fallback;
};

// Parses a whole text as a decimal 64-bit integer: digits with an optional
// leading minus, nothing else.
std::optional<int64_t> parseInt64Strictly(const QString& text);
// Parses an identifier as links carry it: 1 to 19 ASCII digits whose value fits
// a 64-bit integer; no sign, space, point, prefix or other digits.
std::optional<int64_t> parseDecimalIdentifier(const QString& text);

} // namespace ZelmorDatabase
