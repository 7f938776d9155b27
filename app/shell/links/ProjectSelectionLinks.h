#pragma once

#include <QString>

#include <chrono>

class GroupingListViewController;

// The projects chosen in the main window's project list, as a title and as a
// link that chooses them again ("zelmor2://selectProjects/7/42"), and the
// handler of such links. Main thread only.
namespace ProjectSelectionLinks {

// The action the links name; hosts are compared with it without regard to case.
QString selectProjects();

// The description of the clicked or selected projects; "(Unknown)" without a list.
QString titleOfCurrentSelection();
// The link of the clicked or selected projects by id, in ascending order; the
// bare "zelmor2://selectProjects" without a list or projects.
QString linkToCurrentSelection();

// False when the string is not a selectProjects link (the dispatch goes on);
// true for every selectProjects link, whatever came of it. Each path part is
// percent-decoded after the split at "/", empty parts are skipped; a part is a
// project id when it is 1 to 19 ASCII digits (a project of that id), else the
// exact title. A query or fragment belongs to the last part. While the list has
// no rows yet the link is tried again every kRetryInterval, at most kMaximumTries
// more times, and no longer once the list is gone or a newer link has arrived.
bool handleSelectProjectsURL(const QString& urlString);

inline constexpr std::chrono::milliseconds kRetryInterval{100};
inline constexpr int kMaximumTries = 50;

// The project list through the application delegate's main window; none when a
// link of that chain is missing.
GroupingListViewController* projectListController();

} // namespace ProjectSelectionLinks
