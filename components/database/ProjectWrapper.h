#pragma once

#include "components/database/Project.h"

#include <QString>

#include <optional>
#include <vector>

namespace ZelmorDatabase {

// A project as lists and suggestions hand it around, with its place in the tree
// of its space. Within a ProjectsHolder the parent and children links point into
// the same holder, which keeps them alive; a wrapper made on its own has none.
// A choice that stands for no stored project (such as "no project") has no
// backing entity.
struct ProjectWrapper {
    ProjectWrapper() = default;
    // A wrapper of its own, outside any holder.
    explicit ProjectWrapper(std::optional<Project> entity)
        : backingEntity(std::move(entity)),
          membershipID(backingEntity ? backingEntity->membershipID : std::nullopt),
          joinedTitleChain(backingEntity ? backingEntity->title : QString()),
          isTransitivelyArchived(backingEntity && backingEntity->isArchived)
    {
    }

    std::optional<Project> backingEntity;
    std::optional<int64_t> membershipID; // the team; none for a private project
    const ProjectWrapper* parent = nullptr;
    std::vector<const ProjectWrapper*> children; // sibling order, archived ones too
    QString joinedTitleChain;                    // "Parent › Child"
    bool isTransitivelyArchived = false;         // the project or one of its parents

    bool canSortChildrenAlphabetically() const { return children.size() >= 2; }
    bool operator==(const ProjectWrapper& other) const
    {
        return backingEntity == other.backingEntity && membershipID == other.membershipID;
    }
};

} // namespace ZelmorDatabase
