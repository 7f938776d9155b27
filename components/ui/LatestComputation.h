#pragma once

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Operation.h"
#include "platform/foundation/OperationQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace ZelmorUI {

// Runs one computation after another on a queue, the newest winning: a new run
// cancels the one still queued and drops the result of one still running.
// Results arrive on the main thread, and never after the runner is gone, so
// `done` may refer to its owner. Without a queue the work and `done` run at once.
// Made, run and destroyed on the main thread.
class LatestComputation {
public:
    explicit LatestComputation(platform::OperationQueue* queue = nullptr) : m_queue(queue) {}
    ~LatestComputation() { cancel(); }
    LatestComputation(const LatestComputation&) = delete;
    LatestComputation& operator=(const LatestComputation&) = delete;

    void setQueue(platform::OperationQueue* queue) { m_queue = queue; }

    // work() runs on the queue; done(result) on the main thread.
    template <typename Work, typename Done> void run(Work work, Done done)
    {
        const uint64_t generation = ++*m_generation;
        if (m_pending) m_pending->cancel();
        m_pending.reset();
        if (!m_queue) {
            done(work());
            return;
        }
        m_pending =
            m_queue->addOperation([latest = m_generation, generation, work = std::move(work),
                                   done = std::move(done)](const platform::Operation& operation) mutable {
                if (operation.isCancelled() || latest->load() != generation) return;
                auto result = work();
                platform::DispatchQueue::main().async(
                    [latest, generation, done = std::move(done), result = std::move(result)]() mutable {
                        if (latest->load() == generation) done(std::move(result));
                    });
            });
    }

    // Whatever is queued or running delivers nothing.
    void cancel()
    {
        ++*m_generation;
        if (m_pending) m_pending->cancel();
        m_pending.reset();
    }

private:
    platform::OperationQueue* m_queue;
    std::shared_ptr<std::atomic<uint64_t>> m_generation = std::make_shared<std::atomic<uint64_t>>(0);
    platform::OperationHandle m_pending;
};

} // namespace ZelmorUI
