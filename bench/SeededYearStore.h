#pragma once

// A store seeded with a year of the fixture (~400,000 activities), made once per
// benchmark program: the year holds the month and the day that benchmarks read.

#include "components/database/PotentiallyMutableDatabase.h"

#include "tests/support/StoreFixture.h"

#include <QTemporaryDir>

#include <memory>

struct SeededStore {
    QTemporaryDir dir;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    zelmor::test::StoreFixture fixture;
};

inline SeededStore& yearStore()
{
    static SeededStore store = [] {
        SeededStore s;
        s.db = ZelmorDatabase::PotentiallyMutableDatabase::open(s.dir.path() + QStringLiteral("/Zelmor.sqlite"));
        zelmor::test::StoreFixtureOptions options;
        options.span = zelmor::test::StoreFixtureOptions::Span::year;
        options.seed = 7;
        s.fixture = zelmor::test::generateStoreFixture(*s.db, options);
        return s;
    }();
    return store;
}
