#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace platform {

class OperationQueue;

// One block added to an OperationQueue. The handle stays valid after the queue is
// gone. Cancelling an operation that has not started yet keeps it from ever running;
// a running one carries on, and its block may ask isCancelled() to stop early.
class Operation {
public:
    using Block = std::function<void(const Operation&)>;

    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    bool isExecuting() const { return m_state.load() == State::Executing; }
    // Ran to its end, or was cancelled before it started.
    bool isFinished() const { return m_state.load() == State::Finished; }

    // Made by OperationQueue::addOperation(); dequeue takes a pending operation out of its queue.
    Operation(Block block, std::function<void(Operation*)> dequeue);

private:
    friend class OperationQueue;
    enum class State { Pending, Executing, Finished };

    Block m_block;
    const std::function<void(Operation*)> m_dequeue;
    std::atomic<bool> m_cancelled = false;
    std::atomic<State> m_state = State::Pending;
};

using OperationHandle = std::shared_ptr<Operation>;

} // namespace platform
