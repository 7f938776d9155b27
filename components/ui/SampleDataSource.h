#pragma once

#include "components/database/DatabaseMutator.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>

namespace ZelmorUI {

// What the sources of one sample-data run share: the moment it runs, this
// computer's device, and the projects made so far by key, so later sources can
// assign to them.
struct SampleDataContext {
    QDateTime now; // local time; days start at local midnight
    int64_t deviceID = 0;
    QHash<QString, int64_t> projectIDs;
};

// One kind of sample data (projects, activities, time entries, integrations).
// Runs inside the sample-data mutation; a throw undoes the whole run.
class SampleDataSource {
public:
    virtual ~SampleDataSource() = default;
    virtual void generateSampleData(ZelmorDatabase::DatabaseMutator& mutator, SampleDataContext& context) = 0;
};

}  // namespace ZelmorUI
