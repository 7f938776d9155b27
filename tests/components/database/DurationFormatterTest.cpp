#include "components/database/DurationFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ZelmorDatabase::DurationFormatter;
using Style = DurationFormatter::Style;

namespace {

struct Case {
    double seconds;
    const char* full;
    const char* largest;
    const char* compact;
};

TEST(DurationFormatterTest, StylesByDuration)
{
    const Case cases[] = {
        {0, "0 seconds", "0 s", "0s"},
        {0.9, "0 seconds", "0 s", "0s"},
        {1, "1 second", "1 s", "1s"},
        {59, "59 seconds", "59 s", "59s"},
        {60, "1 minute", "1 min", "1m"},
        {100, "1 minute 40 seconds", "1 min", "1m"},
        {2100, "35 minutes", "35 min", "35m"},
        {3600, "1 hour", "1 h", "1h"},
        {3661, "1 hour 1 minute", "1 h", "1h 1m"},
        {5400, "1 hour 30 minutes", "1 h", "1h 30m"},
        {7500, "2 hours 5 minutes", "2 h", "2h 5m"},
        {90000, "25 hours", "25 h", "25h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DurationFormatter::format(Style::full, c.seconds), QString::fromUtf8(c.full));
        EXPECT_EQ(DurationFormatter::format(Style::largestComponent, c.seconds),
                  QString::fromUtf8(c.largest));
        EXPECT_EQ(DurationFormatter::format(Style::compact, c.seconds), QString::fromUtf8(c.compact));
    }
}

TEST(DurationFormatterTest, UnshowableDurationsGiveEmptyText)
{
    const double values[] = {-1,
                             -0.5,
                             std::nan(""),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300};
    for (const double value : values)
        for (const Style style : {Style::full, Style::largestComponent, Style::compact}) {
            SCOPED_TRACE(value);
            EXPECT_TRUE(DurationFormatter::format(style, value).isEmpty());
        }
}

TEST(DurationFormatterTest, StylesKeepTheirNumbers)
{
    // Callers store and pass the numbers.
    EXPECT_EQ(int(Style::full), 2);
    EXPECT_EQ(int(Style::largestComponent), 3);
    EXPECT_EQ(int(Style::compact), 4);
}

} // namespace
