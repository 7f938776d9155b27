#include "components/database/ProjectsHolder.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace ZelmorDatabase {

ProjectsHolder::ProjectsHolder(std::optional<int64_t> membershipID, const std::vector<Project>& projects)
    : m_membershipID(membershipID)
{
    QHash<int64_t, std::vector<const Project*>> childrenOf;
    std::vector<const Project*> roots;
    for (const Project& p : projects) {
        if (p.parentID)
            childrenOf[*p.parentID].push_back(&p);
        else
            roots.push_back(&p);
    }
    auto bySiblingOrder = [](const Project* a, const Project* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->id < b->id;
    };
    std::sort(roots.begin(), roots.end(), bySiblingOrder);
    const QString separator = QCoreApplication::translate(
        "ZelmorDatabase", " › ", "Separator between a project's title and its parent's.");
    // From the roots down, so a cycle of parents (which no root reaches) ends.
    std::function<ProjectWrapper*(const Project&, ProjectWrapper*)> build = [&](const Project& p,
                                                                                ProjectWrapper* parent) {
        ProjectWrapper& w = m_storage.emplace_back();
        w.backingEntity = p;
        w.membershipID = m_membershipID;
        w.parent = parent;
        w.joinedTitleChain = parent ? parent->joinedTitleChain + separator + p.title : p.title;
        w.isTransitivelyArchived = p.isArchived || (parent && parent->isTransitivelyArchived);
        m_treeOrder.push_back(&w);
        m_byID.insert(p.id, &w);
        auto children = childrenOf.value(p.id);
        std::sort(children.begin(), children.end(), bySiblingOrder);
        for (const Project* child : children)
            w.children.push_back(build(*child, &w));
        return &w;
    };
    for (const Project* root : roots)
        m_roots.push_back(build(*root, nullptr));

    m_byRuleListPosition = m_treeOrder;
    std::sort(m_byRuleListPosition.begin(), m_byRuleListPosition.end(),
              [](const ProjectWrapper* a, const ProjectWrapper* b) {
                  const Project& x = *a->backingEntity;
                  const Project& y = *b->backingEntity;
                  return x.ruleListPosition != y.ruleListPosition ? x.ruleListPosition < y.ruleListPosition
                                                                  : x.id < y.id;
              });
}

} // namespace ZelmorDatabase
