#include "components/ui/ProjectTitles.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString unassignedProjectTitle()
{
    return QCoreApplication::translate("ProjectTitles", "(Unassigned)",
                                       "Title of the stand-in project for time that belongs to no project.");
}

QString unassignedProjectTitleWithoutParentheses()
{
    return QCoreApplication::translate(
        "ProjectTitles", "Unassigned",
        "Title of the stand-in project for time that belongs to no project, where it stands "
        "alone, e.g. as a chart label.");
}

QString personalProjectsTitle()
{
    return QCoreApplication::translate(
        "ProjectTitles", "Personal",
        "Title of the user's own projects, as opposed to the projects of a team.");
}

QString noProjectTitle()
{
    return QCoreApplication::translate("ProjectTitles", "(No Project)",
                                       "Menu item for leaving an item without a project.");
}

} // namespace ZelmorUI
