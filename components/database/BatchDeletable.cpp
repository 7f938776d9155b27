#include "components/database/BatchDeletable.h"

#include "components/database/DatabaseMutator.h"

namespace ZelmorDatabase {

int BatchDeletable::deleteAll(DatabaseMutator& mutator, const std::vector<BatchDeletable>& deletables)
{
    int deleted = 0;
    for (const BatchDeletable& deletable : deletables) {
        if (deletable.kind == Kind::project) {
            // Already gone with a parent deleted before it: nothing left to do.
            const auto project = mutator.project(deletable.id);
            if (!project || project->deletedAt) continue;
            mutator.deleteProject(deletable.id);
        } else {
            const auto filter = mutator.filter(deletable.id);
            if (!filter || filter->deletedAt) continue;
            mutator.deleteFilter(deletable.id);
        }
        ++deleted;
    }
    return deleted;
}

} // namespace ZelmorDatabase
