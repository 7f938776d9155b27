#include "components/legacy/ZRDurationToStringFormatter.h"

#include <gtest/gtest.h>

#include <cmath>

using ZelmorLegacy::ZRDurationToStringFormatter;

TEST(ZRDurationToStringFormatter, LargestUnitsFirstWithinTheComponentLimit)
{
    struct Case {
        double seconds;
        int components;
        bool alwaysShowMinutes;
        const char* text;
    };
    const Case cases[] = {
        {3600, 2, false, "1h"},       {3600, 2, true, "1h 0m"},  {3599.6, 2, false, "1h"},
        {3599, 2, false, "59m 59s"},  {3661, 2, false, "1h 1m"}, {3661, 3, false, "1h 1m 1s"},
        {2100, 2, false, "35m"},      {30, 2, false, "30s"},     {90061, 2, false, "1d 1h"},
        {86400 + 60, 2, false, "1d"}, {0, 2, false, "0m"},       {-5, 2, false, "0m"},
        {NAN, 2, false, "0m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ZRDurationToStringFormatter::shortStringForDuration(c.seconds, c.components, c.alwaysShowMinutes),
            QString::fromLatin1(c.text))
            << c.seconds;
}
