#include "platform/foundation/OperationQueue.h"

#include "platform/foundation/DispatchQueue.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

struct OperationQueue::State : std::enable_shared_from_this<State> {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<OperationHandle> pending;
    std::vector<OperationHandle> executing;
    QString name;
    QualityOfService qos = QualityOfService::Default;
    int maxConcurrent = defaultMaxConcurrentOperationCount;
    OperationQueue* owner = nullptr; // null once the queue object is gone

    int countLocked() const { return int(pending.size() + executing.size()); }

    int limitLocked() const
    {
        return maxConcurrent > 0 ? maxConcurrent : std::max(1, QThread::idealThreadCount());
    }

    void countChangedLocked()
    {
        changed.notify_all();
        if (!owner) return;
        // Queued, so listeners hear of it in the queue object's thread; events still
        // pending when the object dies are dropped with it.
        QMetaObject::invokeMethod(
            owner, [queue = owner, count = countLocked()] { Q_EMIT queue->operationCountChanged(count); },
            Qt::QueuedConnection);
    }

    static void finishUnstarted(Operation& operation)
    {
        operation.m_cancelled = true;
        operation.m_state = Operation::State::Finished;
        operation.m_block = nullptr;
    }

    void startReadyLocked()
    {
        while (!pending.empty() && int(executing.size()) < limitLocked()) {
            OperationHandle operation = std::move(pending.front());
            pending.pop_front();
            executing.push_back(operation);
            DispatchQueue::global(qos).async(
                [self = shared_from_this(), operation] { self->run(operation); });
        }
    }

    void run(const OperationHandle& operation)
    {
        // Cancelled between leaving the queue and getting a thread: it never runs.
        if (!operation->isCancelled()) {
            operation->m_state = Operation::State::Executing;
            operation->m_block(*operation);
        }
        // What the block captured goes now, not when the last handle does.
        operation->m_block = nullptr;
        std::lock_guard lock(mutex);
        operation->m_state = Operation::State::Finished;
        executing.erase(std::find(executing.begin(), executing.end(), operation));
        startReadyLocked();
        countChangedLocked();
    }

    void removePending(Operation* operation)
    {
        std::lock_guard lock(mutex);
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [operation](const OperationHandle& o) { return o.get() == operation; });
        if (it == pending.end()) return;
        finishUnstarted(**it);
        pending.erase(it);
        countChangedLocked();
    }

    void cancelAllLocked()
    {
        for (const OperationHandle& operation : pending)
            finishUnstarted(*operation);
        pending.clear();
        for (const OperationHandle& operation : executing)
            operation->m_cancelled = true;
        countChangedLocked();
    }
};

OperationQueue::OperationQueue(QObject* parent) : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->owner = this;
}

OperationQueue::~OperationQueue()
{
    std::lock_guard lock(m_state->mutex);
    m_state->owner = nullptr;
    m_state->cancelAllLocked();
}

QString OperationQueue::name() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->name;
}

void OperationQueue::setName(const QString& name)
{
    std::lock_guard lock(m_state->mutex);
    m_state->name = name;
}

QualityOfService OperationQueue::qualityOfService() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->qos;
}

void OperationQueue::setQualityOfService(QualityOfService qos)
{
    std::lock_guard lock(m_state->mutex);
    m_state->qos = qos;
}

int OperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->maxConcurrent;
}

void OperationQueue::setMaxConcurrentOperationCount(int count)
{
    std::lock_guard lock(m_state->mutex);
    m_state->maxConcurrent = count > 0 ? count : defaultMaxConcurrentOperationCount;
    m_state->startReadyLocked();
}

int OperationQueue::operationCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->countLocked();
}

OperationHandle OperationQueue::add(Operation::Block block)
{
    std::weak_ptr<State> weakState = m_state;
    auto operation = std::make_shared<Operation>(std::move(block), [weakState](Operation* o) {
        if (auto state = weakState.lock()) state->removePending(o);
    });
    std::lock_guard lock(m_state->mutex);
    m_state->pending.push_back(operation);
    m_state->startReadyLocked();
    m_state->countChangedLocked();
    return operation;
}

void OperationQueue::cancelAllOperations()
{
    std::lock_guard lock(m_state->mutex);
    m_state->cancelAllLocked();
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return m_state->pending.empty() && m_state->executing.empty(); });
}

} // namespace platform

// Meta-object code in this unit: linking this class pulls in no other class of the folder.
#include "moc_OperationQueue.cpp"
