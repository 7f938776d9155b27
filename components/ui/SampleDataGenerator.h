#pragma once

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/SampleDataSource.h"

#include <QDateTime>
#include <QList>

#include <memory>

namespace ZelmorUI {

using SampleDataSources = QList<std::shared_ptr<SampleDataSource>>;

// Fills a new store with a believable week: a small project tree, the
// activities of the last seven days' working hours (up to `now`) and a few
// time entries, all marked as sample data.
class SampleDataGenerator {
public:
    // Projects first: the others assign to them.
    static SampleDataSources defaultSampleDataSources();

    // Runs `sources` in one mutation when the store needs it: once per store, and
    // only while it holds no data of its own. The decision is kept in the store,
    // so a store that had data never receives sample data later. Answers whether
    // sample data was written; throws StoreError when the write fails.
    static bool generateSampleDataIfNeeded(ZelmorDatabase::PotentiallyMutableDatabase& db,
                                           const SampleDataSources& sources, const QDateTime& now);

    // The user's own activities have begun: the sample activities and time entries
    // go, inside the caller's mutation. Sample projects and filters stay (the user
    // may have adopted them). Does nothing unless sample data was generated and is
    // still there; answers whether it removed it.
    static bool removeSampleActivitiesIfPresent(ZelmorDatabase::DatabaseMutator& mutator);
};

} // namespace ZelmorUI
