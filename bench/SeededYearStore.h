#pragma once

// The year store the overview and store-reader benchmarks share (~400,000
// activities), made once per benchmark program: the year holds the month and the
// day that benchmarks read.

#include "tests/support/StoreFixture.h"

using zelmor::test::SeededStore;

inline SeededStore& yearStore()
{
    return zelmor::test::seededYearStore(7);
}
