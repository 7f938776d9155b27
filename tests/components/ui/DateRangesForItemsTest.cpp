#include "components/ui/DateRangesForItems.h"

#include <gtest/gtest.h>

#include <cmath>

using ZelmorDatabase::DateRangeHolder;
using ZelmorUI::collapseDateRanges;

TEST(CollapseDateRanges, SortsAndMergesOverlappingAndTouchingSpans)
{
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::vector<DateRangeHolder> input;
        std::vector<DateRangeHolder> expected;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one", {{10, 20}}, {{10, 20}}},
        {"apart, out of order", {{30, 40}, {10, 20}}, {{10, 20}, {30, 40}}},
        {"touching", {{10, 20}, {20, 30}}, {{10, 30}}},
        {"overlapping", {{10, 25}, {20, 30}}, {{10, 30}}},
        {"contained", {{10, 50}, {20, 30}, {40, 45}}, {{10, 50}}},
        {"chain reaching back", {{10, 20}, {15, 40}, {35, 36}, {41, 42}}, {{10, 40}, {41, 42}}},
        {"empty and reversed spans dropped", {{10, 10}, {30, 20}, {40, 50}}, {{40, 50}}},
        {"not a number dropped", {{nan, 20}, {10, nan}, {1, 2}}, {{1, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collapseDateRanges(c.input), c.expected) << c.what;
}

TEST(GetDateRangesForItems, SkipsItemsThatAreNotRows)
{
    EXPECT_TRUE(ZelmorUI::getDateRangesForItems({nullptr}).empty());
}
