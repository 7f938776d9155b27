#pragma once

#include "components/database/Project.h"

#include <optional>

namespace ZelmorDatabase {

// A project as lists and suggestions hand it around; a choice that stands for no
// stored project (such as "no project") has no backing entity.
struct ProjectWrapper {
    std::optional<Project> backingEntity;

    bool operator==(const ProjectWrapper&) const = default;
};

} // namespace ZelmorDatabase
