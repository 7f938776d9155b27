#pragma once

#include <QString>

namespace ZelmorUI {

// "(Unassigned)": the stand-in project of time that no project holds.
QString unassignedProjectTitle();
// "Unassigned": the same where the title stands alone, such as a chart label.
QString unassignedProjectTitleWithoutParentheses();
// "Personal": the user's own projects beside the teams' ones.
QString personalProjectsTitle();
// "(No Project)": the choice of leaving an item without project.
QString noProjectTitle();

} // namespace ZelmorUI
