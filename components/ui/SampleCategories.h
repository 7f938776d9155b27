#pragma once

#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"

namespace ZelmorUI {

// A few ready-made projects with rules (communication, development, web
// browsing) and filters, offered once per user: flags in the preferences say
// they were made, so deleting them is final.
class SampleCategories {
public:
    static bool sampleProjectsCreated();
    static void setSampleProjectsCreated(bool created);
    static bool sampleFiltersCreated();
    static void setSampleFiltersCreated(bool created);

    static void createSampleProjects(ZelmorDatabase::DatabaseMutator& mutator);
    static void createSampleFilters(ZelmorDatabase::DatabaseMutator& mutator);

    // Creates what was not created before, each kind in one mutation without an
    // undo step. A store that already holds sample projects (or filters) counts as
    // done unless "AppDelegate.searchForExistingSampleEntities" is true.
    static void createSampleEntitiesIfNeeded(ZelmorDatabase::PotentiallyMutableDatabase& db);
};

} // namespace ZelmorUI
