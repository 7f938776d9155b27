#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/VirtualDelays.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::DispatchQueue;
using platform::QualityOfService;

namespace {
bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}
} // namespace

TEST(DispatchQueue, MainQueueRunsInOrderOnTheMainThreadFromAnyThread)
{
    std::vector<int> order; // touched on the main thread only
    std::atomic<bool> allOnMain = true;
    std::thread producer([&] {
        for (int i = 0; i < 50; ++i)
            DispatchQueue::main().async([&, i] {
                if (!onMainThread()) allOnMain = false;
                order.push_back(i);
            });
    });
    producer.join();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return order.size() == 50; }));
    EXPECT_TRUE(allOnMain);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_TRUE(DispatchQueue::main().isCurrent());
    EXPECT_TRUE(DispatchQueue::main() == DispatchQueue::main());
}

TEST(DispatchQueue, SerialQueueRunsOneBlockAtATimeInOrderOffTheMainThread)
{
    DispatchQueue queue(QStringLiteral("serial"), QualityOfService::Utility);
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<bool> onMain = false;
    for (int i = 0; i < 200; ++i) {
        queue.async([&, i] {
            if (inside.fetch_add(1) != 0) overlapped = true;
            if (onMainThread()) onMain = true;
            if (i % 20 == 0) std::this_thread::sleep_for(1ms); // give a second runner a chance to overlap
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            inside.fetch_sub(1);
        });
    }
    // A sync block queues behind everything above.
    queue.sync([] {});
    std::lock_guard lock(mutex);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onMain);
    EXPECT_EQ(queue.label(), QStringLiteral("serial"));
    EXPECT_TRUE(queue.isSerial());
}

TEST(DispatchQueue, GlobalQueueRunsConcurrentlyOnPoolThreads)
{
    // Two blocks that each wait for the other can only finish when they run at the same time.
    platform::DispatchSemaphore first, second;
    std::atomic<int> finished = 0;
    std::atomic<bool> onMain = false;
    auto queue = DispatchQueue::global(QualityOfService::UserInitiated);
    queue.async([&] {
        if (onMainThread()) onMain = true;
        second.signal();
        if (first.wait(5s)) ++finished;
    });
    queue.async([&] {
        first.signal();
        if (second.wait(5s)) ++finished;
    });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return finished == 2; }));
    EXPECT_FALSE(onMain);
    EXPECT_FALSE(queue.isSerial());
    EXPECT_EQ(queue.qualityOfService(), QualityOfService::UserInitiated);
}

TEST(DispatchQueue, SyncRunsInlineWhereWaitingWouldDeadlock)
{
    // Main queue from the main thread.
    bool ran = false;
    DispatchQueue::main().sync([&] { ran = true; });
    EXPECT_TRUE(ran);

    // A serial queue from one of its own blocks.
    DispatchQueue queue(QStringLiteral("reentrant"));
    std::atomic<bool> inner = false;
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        queue.sync([&] { inner = true; });
    });
    EXPECT_TRUE(inner);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(DispatchQueue, SyncFromAWorkerWaitsForTheMainThreadAndReturnsItsValue)
{
    std::atomic<bool> done = false;
    std::atomic<bool> valueRight = false;
    DispatchQueue::global().async([&] {
        const int value = DispatchQueue::main().sync([] { return onMainThread() ? 42 : -1; });
        valueRight = value == 42;
        done = true;
    });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return done.load(); }));
    EXPECT_TRUE(valueRight);
}

TEST(DispatchQueue, AsyncAfterWaitsAtLeastTheDelayAndKeepsDeadlineOrder)
{
    QElapsedTimer clock;
    clock.start();
    std::mutex mutex;
    std::vector<int> order;
    qint64 mainElapsed = -1;
    std::atomic<qint64> serialElapsed = -1;
    DispatchQueue::main().asyncAfter(150ms, [&] { mainElapsed = clock.elapsed(); });
    DispatchQueue serial(QStringLiteral("delayed"));
    serial.asyncAfter(120ms, [&] {
        serialElapsed = clock.elapsed();
        std::lock_guard lock(mutex);
        order.push_back(2);
    });
    serial.asyncAfter(40ms, [&] {
        std::lock_guard lock(mutex);
        order.push_back(1);
    });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return mainElapsed >= 0 && serialElapsed >= 0; }, 10000));
    // Lower bounds only (a loaded machine may be late, never early).
    EXPECT_GE(mainElapsed, 150);
    EXPECT_GE(serialElapsed.load(), 120);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(DispatchQueue, AsyncAfterWithAnEnormousDelayNeverComesInsteadOfRunningAtOnce)
{
    std::atomic<bool> ran = false;
    // More milliseconds than the steady clock's nanoseconds can hold.
    DispatchQueue::main().asyncAfter(std::chrono::milliseconds(std::numeric_limits<qint64>::max() / 2),
                                     [&] { ran = true; });
    bool later = false;
    DispatchQueue::main().asyncAfter(20ms, [&] { later = true; });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return later; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran.load());
}

TEST(DispatchQueue, DelaysWaitOnVirtualTimeWhileItIsInstalled)
{
    platform::VirtualDelays delays;
    std::vector<int> order;
    DispatchQueue::main().asyncAfter(300ms, [&] { order.push_back(3); });
    DispatchQueue::main().asyncAfter(100ms, [&] { order.push_back(1); });
    DispatchQueue::main().asyncAfter(100ms, [&] { order.push_back(2); }); // same time: scheduling order
    EXPECT_EQ(delays.pendingCount(), 3u);
    EXPECT_EQ(delays.nextDue(), 100ms);

    EXPECT_EQ(delays.advance(99ms), 0u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(delays.advance(1ms), 2u);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(delays.nextDue(), 200ms);
    EXPECT_EQ(delays.advance(std::chrono::milliseconds::max()), 1u);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(delays.pendingCount(), 0u);

    DispatchQueue::main().asyncAfter(1h, [&] { order.push_back(4); });
    delays.discardPending();
    EXPECT_EQ(delays.advance(2h), 0u);
}
