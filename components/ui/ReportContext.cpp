#include "components/ui/ReportContext.h"

#include "components/ui/ProjectTitles.h"

#include <QCoreApplication>

namespace ZelmorUI {

ReportContext::ReportContext(std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> projects)
    : m_projects(std::move(projects))
{
}

std::optional<int64_t> ReportContext::resolvedProjectID(std::optional<int64_t> projectID) const
{
    if (!projectID || !m_projects) return projectID;
    return m_projects->projectsByID().contains(*projectID) ? projectID : std::nullopt;
}

const ZelmorDatabase::ProjectWrapper* ReportContext::project(std::optional<int64_t> projectID) const
{
    if (!projectID || !m_projects) return nullptr;
    return m_projects->projectsByID().value(*projectID);
}

QString ReportContext::projectTitle(std::optional<int64_t> projectID) const
{
    if (const auto* wrapper = project(projectID)) return wrapper->joinedTitleChain;
    if (projectID && !m_projects)
        return QCoreApplication::translate("ReportContext", "Project %1",
                                           "Stand-in title of a project whose details are not loaded yet; "
                                           "%1 is its number.")
            .arg(*projectID);
    return unassignedProjectTitle();
}

} // namespace ZelmorUI
