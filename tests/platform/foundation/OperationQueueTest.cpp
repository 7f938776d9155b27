#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/DispatchSemaphore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::DispatchSemaphore;
using platform::Operation;
using platform::OperationHandle;
using platform::OperationQueue;

TEST(OperationQueue, CancelAllLeavesQueuedOperationsUnrunAndFlagsTheRunningOne)
{
    OperationQueue queue;
    queue.setName(QStringLiteral("Data processing queue"));
    queue.setQualityOfService(platform::QualityOfService::UserInitiated);
    queue.setMaxConcurrentOperationCount(1);

    DispatchSemaphore started, release;
    std::atomic<bool> sawCancel = false;
    std::atomic<int> queuedRuns = 0;
    OperationHandle running = queue.addOperation([&](const Operation& operation) {
        started.signal();
        release.wait();
        sawCancel = operation.isCancelled();
    });
    std::vector<OperationHandle> queued;
    for (int i = 0; i < 10; ++i)
        queued.push_back(queue.addOperation([&] { ++queuedRuns; }));
    ASSERT_TRUE(started.wait(5s));
    EXPECT_TRUE(running->isExecuting());
    EXPECT_EQ(queue.operationCount(), 11);

    queue.cancelAllOperations();
    EXPECT_EQ(queue.operationCount(), 1);
    release.signal();
    queue.waitUntilAllOperationsAreFinished();

    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(queuedRuns, 0);
    EXPECT_TRUE(running->isFinished());
    for (const auto& operation : queued) {
        EXPECT_TRUE(operation->isCancelled());
        EXPECT_TRUE(operation->isFinished());
    }
    EXPECT_EQ(queue.operationCount(), 0);

    // The queue goes on taking work after a cancel.
    std::atomic<bool> later = false;
    queue.addOperation([&] { later = true; });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(later);
    EXPECT_EQ(queue.name(), QStringLiteral("Data processing queue"));
    EXPECT_EQ(queue.qualityOfService(), platform::QualityOfService::UserInitiated);
}

TEST(OperationQueue, OneAtATimeRunsInOrderAndCancellingOneSkipsOnlyIt)
{
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    DispatchSemaphore release;
    std::vector<int> order; // one runner at a time, and the wait below orders the reads
    queue.addOperation([&] { release.wait(); });
    std::vector<OperationHandle> operations;
    for (int i = 0; i < 6; ++i)
        operations.push_back(queue.addOperation([&order, i] { order.push_back(i); }));
    operations[2]->cancel();
    release.signal();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_TRUE(operations[2]->isFinished());
    EXPECT_TRUE(operations[2]->isCancelled());
    EXPECT_FALSE(operations[3]->isCancelled());
}

TEST(OperationQueue, KeepsToTheConcurrencyLimit)
{
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(2);
    std::atomic<int> inside = 0;
    std::atomic<int> most = 0;
    std::mutex mutex;
    std::vector<int> starts;
    for (int i = 0; i < 12; ++i) {
        queue.addOperation([&, i] {
            {
                std::lock_guard lock(mutex);
                starts.push_back(i);
            }
            const int now = ++inside;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(5ms);
            --inside;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_LE(most, 2);
    EXPECT_EQ(most, 2);
    EXPECT_EQ(starts.size(), 12u);
}

TEST(OperationQueue, ReportsItsOperationCountInItsOwnThread)
{
    OperationQueue queue;
    std::vector<int> counts;
    QObject::connect(&queue, &OperationQueue::operationCountChanged,
                     [&](int count) { counts.push_back(count); });
    DispatchSemaphore release;
    queue.addOperation([&] { release.wait(); });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !counts.empty(); }));
    EXPECT_EQ(counts.front(), 1);
    release.signal();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return counts.back() == 0; }));
}

TEST(OperationQueue, DestroyingTheQueueDropsWhatIsQueued)
{
    auto queue = std::make_unique<OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    DispatchSemaphore started, release;
    std::atomic<bool> firstDone = false;
    auto captured = std::make_shared<int>(0);
    OperationHandle first = queue->addOperation([&] {
        started.signal();
        release.wait();
        firstDone = true;
    });
    OperationHandle second = queue->addOperation([captured] { ++*captured; });
    ASSERT_TRUE(started.wait(5s));
    queue.reset();
    // The dropped block let go of what it held.
    EXPECT_EQ(captured.use_count(), 1);
    release.signal();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return first->isFinished(); }));
    EXPECT_TRUE(firstDone);
    EXPECT_TRUE(second->isFinished());
    EXPECT_EQ(*captured, 0);
}
