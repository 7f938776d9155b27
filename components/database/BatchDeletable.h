#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ZelmorDatabase {

class DatabaseMutator;

// Something the user can delete together with others in one step: a project
// (with its sub-projects) or a saved filter, named by id only.
struct BatchDeletable {
    enum class Kind { project, filter };
    Kind kind = Kind::project;
    int64_t id = 0;
    QString title; // for the confirmation only; the store is asked by id

    bool operator==(const BatchDeletable&) const = default;

    // Deletes every one of them still live, in this mutation (one undo step);
    // rights are checked by the store. Answers how many were deleted.
    static int deleteAll(DatabaseMutator& mutator, const std::vector<BatchDeletable>& deletables);
};

} // namespace ZelmorDatabase
