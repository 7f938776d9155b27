#include "platform/foundation/WallClockTimer.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/TestClock.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace std::chrono_literals;
using platform::TestClock;
using platform::WallClockTimer;

namespace {
const QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);

// Lets queued work (a zero-delay timer) run, so "not fired" means more than "not yet".
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

TEST(WallClockTimer, FiresAtOnceWhenTheClockJumpsPastTheDate)
{
    TestClock clock(start);
    int fired = 0;
    WallClockTimer timer(
        start.addSecs(600), [&] { ++fired; }, &clock);
    settle();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer.isValid());

    clock.jump(601s);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return fired == 1; }));
    EXPECT_FALSE(timer.isValid());
    // Once only, whatever the clock does next.
    clock.jump(-3600s);
    clock.jump(7200s);
    settle();
    EXPECT_EQ(fired, 1);
}

TEST(WallClockTimer, WaitsForTheNewRemainingTimeAfterAJumpBack)
{
    TestClock clock(start);
    int fired = 0;
    WallClockTimer timer(
        start.addSecs(10), [&] { ++fired; }, &clock);
    clock.jump(-3600s);
    clock.advance(3000s); // still 610 s to go
    settle();
    EXPECT_EQ(fired, 0);
    clock.advance(611s);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return fired == 1; }));
    EXPECT_EQ(timer.fireDate(), start.addSecs(10));
}

TEST(WallClockTimer, InvalidatedTimerNeverFires)
{
    TestClock clock(start);
    int fired = 0;
    WallClockTimer timer(
        start.addSecs(10), [&] { ++fired; }, &clock);
    timer.invalidate();
    EXPECT_FALSE(timer.isValid());
    clock.jump(20s);
    settle();
    EXPECT_EQ(fired, 0);
}

TEST(WallClockTimer, PastDateFiresOnTheNextTurnOnTheMainThread)
{
    TestClock clock(start);
    bool fired = false;
    bool onMain = false;
    WallClockTimer timer(
        start.addSecs(-5),
        [&] {
            fired = true;
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        },
        &clock);
    EXPECT_FALSE(fired); // not from inside the constructor
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return fired; }));
    EXPECT_TRUE(onMain);
}

TEST(WallClockTimer, FiresOnTheSystemClockAndMayDeleteItselfInTheCallback)
{
    // Clock::current() is the system clock unless replaced.
    EXPECT_EQ(&platform::Clock::current(), &platform::SystemClock::instance());
    QElapsedTimer elapsed;
    elapsed.start();
    bool fired = false;
    auto* timer = new WallClockTimer(QDateTime::currentDateTimeUtc().addMSecs(150), nullptr);
    delete timer; // no callback: never valid
    WallClockTimer* self = nullptr;
    self = new WallClockTimer(QDateTime::currentDateTimeUtc().addMSecs(150), [&] {
        fired = true;
        delete self;
    });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return fired; }, 10000));
    EXPECT_GE(elapsed.elapsed(), 140); // the wall clock and the monotonic clock may disagree by a little
}
