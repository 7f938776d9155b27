#pragma once

#include "platform/rx/Scheduler.h"

#include <QPointer>

namespace platform {
class OperationQueue;
}

namespace platform::rx {

// Runs work as operations of a queue (so its concurrency limit and cancellation
// apply). Work for a queue that is gone is dropped. Make and use it on the queue
// object's thread (the main thread); delayed work waits on the main event loop.
class OperationQueueScheduler final : public Scheduler {
public:
    explicit OperationQueueScheduler(OperationQueue* queue);

    TimePoint now() const override;
    Disposable schedule(Action action) override;
    Disposable scheduleAfter(Duration delay, Action action) override;
    // Never: the queue's operations run on pool threads, so work is always queued.
    bool isCurrent() const override { return false; }

private:
    QPointer<OperationQueue> m_queue;
};

} // namespace platform::rx
