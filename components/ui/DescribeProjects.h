#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace ZelmorUI {

class GroupingListElement;

// A short description of a selection of sidebar elements for titles and links:
// one title, two titles joined, or a count; with includeSubprojectCount, the
// number of sub-projects they bring along. None for an empty list.
std::optional<QString> describeProjects(const std::vector<const GroupingListElement*>& elements,
                                        bool includeSubprojectCount);

} // namespace ZelmorUI
