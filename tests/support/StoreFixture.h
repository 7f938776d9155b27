#pragma once

#include "components/database/PotentiallyMutableDatabase.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace zelmor::test {

// A seeded store of believable size for tests and benchmarks: activities from
// two devices in ~80 applications, a project tree of three levels (two teams
// among the spaces, rules on half of the projects), time entries, and titles in
// several scripts. The same options give the same rows.
struct StoreFixtureOptions {
    enum class Span { day, month, year };
    Span span = Span::day;
    uint32_t seed = 1;
    int projectCount = 60;
    double startDate = 820454400; // 2027-01-01 in reference seconds
};

struct StoreFixture {
    ZelmorDatabase::DateRangeHolder range;
    int appActivityCount = 0;
    int taskActivityCount = 0;
    std::vector<int64_t> projectIDs;
    std::vector<ZelmorDatabase::TeamMembership> teams;
};

// ~400,000 activities and ~2,500 time entries a year; a month and a day are the
// same density. Written in one mutation without an undo step.
StoreFixture generateStoreFixture(ZelmorDatabase::PotentiallyMutableDatabase& db,
                                  const StoreFixtureOptions& options);

// A store of a year in a temporary folder, generated on first use and kept for
// the process (benchmarks read it again and again).
struct SeededStore {
    QTemporaryDir dir;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    StoreFixture fixture;
};
SeededStore& seededYearStore(uint32_t seed);

} // namespace zelmor::test
