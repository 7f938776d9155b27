#include "platform/foundation/SystemClock.h"
#include "platform/foundation/TestClock.h"
#include "platform/foundation/WallClockTimer.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::TestClock;
using platform::WallClockTimer;

namespace {
const QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
} // namespace

TEST(TestClock, MovesOnlyWhenToldAndSaysSoEachTime)
{
    TestClock clock(start);
    int changes = 0;
    QObject::connect(&clock, &platform::Clock::clockChanged, [&] { ++changes; });
    EXPECT_EQ(clock.now(), start);
    clock.advance(90s);
    EXPECT_EQ(clock.now(), start.addSecs(90));
    clock.advance(-10s); // time does not run backwards
    EXPECT_EQ(clock.now(), start.addSecs(90));
    clock.jump(-3600s);
    EXPECT_EQ(clock.now(), start.addSecs(90 - 3600));
    clock.setNow(start);
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(changes, 3);
}

TEST(Clock, TestsCanReplaceTheCurrentClock)
{
    TestClock clock(start);
    {
        platform::ScopedCurrentClock scope(&clock);
        EXPECT_EQ(platform::Clock::current().now(), start);
        int fired = 0;
        WallClockTimer timer(start.addSecs(1), [&] { ++fired; }); // takes the current clock
        clock.advance(1s);
        ASSERT_TRUE(zelmor::test::waitUntil([&] { return fired == 1; }));
    }
    EXPECT_EQ(&platform::Clock::current(), &platform::SystemClock::instance());
}

TEST(SystemClock, TellsRealTimeAndWatchesForClockChanges)
{
    auto& clock = platform::SystemClock::instance();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = clock.now();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    // The real time: between two readings of the system's clock.
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // Setting the clock needs privileges a test must not have; that the kernel took
    // the watch is as far as it can go.
    EXPECT_TRUE(clock.isWatchingClockChanges());
}
