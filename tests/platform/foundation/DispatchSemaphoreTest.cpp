#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/DispatchQueue.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace std::chrono_literals;
using platform::DispatchSemaphore;

TEST(DispatchSemaphore, WaitTimesOutWithoutASignal)
{
    DispatchSemaphore semaphore;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(semaphore.wait(100ms));
    EXPECT_GE(clock.elapsed(), 100);
    // A timed-out wait takes nothing: the next signal is still there for the next waiter.
    semaphore.signal();
    EXPECT_TRUE(semaphore.wait(0ms));
    EXPECT_FALSE(semaphore.wait(0ms));
}

TEST(DispatchSemaphore, CountsSignalsAndWakesAWaiterOnAnotherThread)
{
    DispatchSemaphore semaphore(2);
    EXPECT_TRUE(semaphore.wait(0ms));
    EXPECT_TRUE(semaphore.wait(0ms));
    EXPECT_FALSE(semaphore.wait(0ms));

    platform::DispatchQueue::global().asyncAfter(50ms, [&] { semaphore.signal(); });
    EXPECT_TRUE(semaphore.wait(10s));
}
