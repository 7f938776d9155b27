#include "components/ui/DescribeProjects.h"

#include "components/ui/GroupingListElement.h"

#include <QCoreApplication>
#include <QSet>

namespace ZelmorUI {

std::optional<QString> describeProjects(const std::vector<const GroupingListElement*>& elements,
                                        bool includeSubprojectCount)
{
    std::vector<const GroupingListElement*> shown;
    for (const GroupingListElement* element : elements)
        if (element) shown.push_back(element);
    if (shown.empty()) return std::nullopt;

    QString text;
    if (shown.size() == 1) {
        text = shown.front()->title();
    } else if (shown.size() == 2) {
        text = QCoreApplication::translate("describeProjects", "%1 and %2",
                                           "Two selected projects, e.g. \"Writing and Research\".")
                   .arg(shown[0]->title(), shown[1]->title());
    } else {
        text = QCoreApplication::translate("describeProjects", "%n projects",
                                           "The number of selected projects (three or more).",
                                           int(shown.size()));
    }
    if (!includeSubprojectCount) return text;

    // Sub-projects that are not themselves among the elements, each counted once.
    QSet<const GroupingListElement*> named(shown.begin(), shown.end());
    QSet<const GroupingListElement*> below;
    for (const GroupingListElement* element : shown)
        for (const GroupingListElement* descendant : element->displayableChildrenSubtree(false))
            if (descendant != element && !named.contains(descendant)) below.insert(descendant);
    if (below.isEmpty()) return text;
    return QCoreApplication::translate("describeProjects", "%1 (+%n sub-projects)",
                                       "A project description followed by how many sub-projects it includes.",
                                       int(below.size()))
        .arg(text);
}

} // namespace ZelmorUI
