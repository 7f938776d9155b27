#pragma once

#include "components/database/CombinedProjectsHolder.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ZelmorUI {

// What the column report knows of the store beyond the activities: the projects,
// as of one moment. Immutable, so rows are computed and drawn from any thread.
class ReportContext {
public:
    // No holder: the projects could not be read yet; ids then stand as they are.
    explicit ReportContext(std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> projects = nullptr);

    const std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder>& projects() const
    {
        return m_projects;
    }

    // The project a row counts for: none for an id the projects do not hold (it was
    // deleted), so its time shows as unassigned.
    std::optional<int64_t> resolvedProjectID(std::optional<int64_t> projectID) const;
    const ZelmorDatabase::ProjectWrapper* project(std::optional<int64_t> projectID) const;
    // The project's title with its parents' ("Client › Website"); "(Unassigned)" for none.
    QString projectTitle(std::optional<int64_t> projectID) const;

private:
    std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> m_projects;
};

} // namespace ZelmorUI
