#include "platform/foundation/DispatchQueue.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/VirtualDelays.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

struct DispatchQueue::Impl {
    enum class Kind { Main, Global, Serial };

    Impl(Kind kind, QString label, QualityOfService qos) : kind(kind), label(std::move(label)), qos(qos) {}

    const Kind kind;
    const QString label;
    const QualityOfService qos;

    // Serial queues only.
    std::mutex mutex;
    std::deque<Block> pending;
    bool draining = false;
};

namespace {

// The queue whose block the current thread is running, for isCurrent() and sync().
thread_local const DispatchQueue::Impl* currentQueue = nullptr;

class CurrentQueueScope {
public:
    explicit CurrentQueueScope(const DispatchQueue::Impl* queue) : m_saved(currentQueue)
    {
        currentQueue = queue;
    }
    ~CurrentQueueScope() { currentQueue = m_saved; }
    CurrentQueueScope(const CurrentQueueScope&) = delete;
    CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;

private:
    const DispatchQueue::Impl* m_saved;
};

constexpr QualityOfService allQualities[] = {QualityOfService::UserInteractive,
                                             QualityOfService::UserInitiated, QualityOfService::Default,
                                             QualityOfService::Utility, QualityOfService::Background};

int qualityIndex(QualityOfService qos)
{
    for (int i = 0; i < 5; ++i)
        if (allQualities[i] == qos) return i;
    return 2;
}

QThread::Priority threadPriority(QualityOfService qos)
{
    switch (qos) {
    case QualityOfService::UserInteractive:
        return QThread::HighPriority;
    case QualityOfService::UserInitiated:
        return QThread::NormalPriority;
    case QualityOfService::Default:
        return QThread::NormalPriority;
    case QualityOfService::Utility:
        return QThread::LowPriority;
    case QualityOfService::Background:
        return QThread::LowestPriority;
    }
    return QThread::NormalPriority;
}

// Fires delayed blocks into their queues. A plain thread with a deadline-ordered
// table, so delays work from any thread, with or without a Qt event loop there.
class DelayedBlocks {
public:
    DelayedBlocks() : m_thread([this] { run(); }) {}

    ~DelayedBlocks()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void add(std::chrono::steady_clock::time_point deadline, DispatchQueue queue, DispatchQueue::Block block)
    {
        {
            std::lock_guard lock(m_mutex);
            m_entries.emplace(deadline, Entry{std::move(queue), std::move(block)});
        }
        m_changed.notify_all();
    }

private:
    struct Entry {
        DispatchQueue queue;
        DispatchQueue::Block block;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_entries.empty()) {
                m_changed.wait(lock);
                continue;
            }
            const auto first = m_entries.begin();
            if (first->first > std::chrono::steady_clock::now()) {
                m_changed.wait_until(lock, first->first);
                continue;
            }
            Entry entry = std::move(first->second);
            m_entries.erase(first);
            lock.unlock();
            entry.queue.async(std::move(entry.block));
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multimap<std::chrono::steady_clock::time_point, Entry> m_entries;
    bool m_stopping = false;
    std::thread m_thread;
};

// Everything the queues share, torn down in one place: the delayed blocks stop
// before the pools they feed.
struct Runtime {
    Runtime()
    {
        for (int i = 0; i < 5; ++i) {
            // Blocks may wait (on semaphores, on the main queue); a generous limit keeps
            // such waits from starving the rest of the pool.
            pools[i].setMaxThreadCount(std::max(64, QThread::idealThreadCount() * 4));
            pools[i].setThreadPriority(threadPriority(allQualities[i]));
            globals[i] = std::make_shared<DispatchQueue::Impl>(DispatchQueue::Impl::Kind::Global,
                                                               QStringLiteral("global"), allQualities[i]);
        }
        mainQueue = std::make_shared<DispatchQueue::Impl>(
            DispatchQueue::Impl::Kind::Main, QStringLiteral("main"), QualityOfService::UserInteractive);
    }

    ~Runtime()
    {
        delayed.reset();
        for (auto& pool : pools)
            pool.waitForDone();
    }

    DelayedBlocks& delayedBlocks()
    {
        std::call_once(delayedOnce, [this] { delayed = std::make_unique<DelayedBlocks>(); });
        return *delayed;
    }

    QThreadPool pools[5];
    std::shared_ptr<DispatchQueue::Impl> globals[5];
    std::shared_ptr<DispatchQueue::Impl> mainQueue;
    std::once_flag delayedOnce;
    std::unique_ptr<DelayedBlocks> delayed;
};

Runtime& runtime()
{
    static Runtime instance;
    return instance;
}

QThreadPool& pool(QualityOfService qos)
{
    return runtime().pools[qualityIndex(qos)];
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void drainSerial(const std::shared_ptr<DispatchQueue::Impl>& queue)
{
    CurrentQueueScope scope(queue.get());
    for (;;) {
        DispatchQueue::Block block;
        {
            std::lock_guard lock(queue->mutex);
            if (queue->pending.empty()) {
                queue->draining = false;
                return;
            }
            block = std::move(queue->pending.front());
            queue->pending.pop_front();
        }
        block();
    }
}

} // namespace

DispatchQueue::DispatchQueue(std::shared_ptr<Impl> impl) : m_impl(std::move(impl)) {}

DispatchQueue::DispatchQueue(const QString& label, QualityOfService qos)
    : m_impl(std::make_shared<Impl>(Impl::Kind::Serial, label, qos))
{
}

DispatchQueue DispatchQueue::main()
{
    return DispatchQueue(runtime().mainQueue);
}

DispatchQueue DispatchQueue::global(QualityOfService qos)
{
    return DispatchQueue(runtime().globals[qualityIndex(qos)]);
}

QString DispatchQueue::label() const
{
    return m_impl->label;
}

QualityOfService DispatchQueue::qualityOfService() const
{
    return m_impl->qos;
}

bool DispatchQueue::isMain() const
{
    return m_impl->kind == Impl::Kind::Main;
}

bool DispatchQueue::isSerial() const
{
    return m_impl->kind != Impl::Kind::Global;
}

bool DispatchQueue::isCurrent() const
{
    if (m_impl->kind == Impl::Kind::Main) return onMainThread();
    return currentQueue == m_impl.get();
}

void DispatchQueue::async(Block block) const
{
    if (!block) return;
    switch (m_impl->kind) {
    case Impl::Kind::Main: {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            qCCritical(lcZelmor) << "Block for the main queue dropped: there is no application object";
            return;
        }
        // Posted events of one receiver are delivered in the order they were posted.
        QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
        return;
    }
    case Impl::Kind::Global: {
        const Impl* queue = m_impl.get();
        pool(m_impl->qos).start([queue, block = std::move(block)] {
            CurrentQueueScope scope(queue);
            block();
        });
        return;
    }
    case Impl::Kind::Serial: {
        {
            std::lock_guard lock(m_impl->mutex);
            m_impl->pending.push_back(std::move(block));
            if (m_impl->draining) return;
            m_impl->draining = true;
        }
        pool(m_impl->qos).start([queue = m_impl] { drainSerial(queue); });
        return;
    }
    }
}

void DispatchQueue::sync(const Block& block) const
{
    if (!block) return;
    const bool inline_ = m_impl->kind == Impl::Kind::Global || isCurrent() ||
                         (m_impl->kind == Impl::Kind::Main && !QCoreApplication::instance());
    if (inline_) {
        CurrentQueueScope scope(m_impl->kind == Impl::Kind::Main ? currentQueue : m_impl.get());
        block();
        return;
    }
    // The waiter is released when the queued copy of the block goes away, whether it
    // ran or was dropped unrun (posted events die with the application object), so a
    // worker never waits forever on a main loop that has ended.
    struct Waiter {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    struct Release {
        explicit Release(std::shared_ptr<Waiter> waiter) : waiter(std::move(waiter)) {}
        ~Release()
        {
            std::lock_guard lock(waiter->mutex);
            waiter->finished = true;
            waiter->done.notify_all();
        }
        std::shared_ptr<Waiter> waiter;
    };
    auto waiter = std::make_shared<Waiter>();
    async([release = std::make_shared<Release>(waiter), &block] { block(); });
    std::unique_lock lock(waiter->mutex);
    waiter->done.wait(lock, [&] { return waiter->finished; });
}

void DispatchQueue::asyncAfter(std::chrono::milliseconds delay, Block block) const
{
    if (!block) return;
    if (delay <= std::chrono::milliseconds::zero()) {
        async(std::move(block));
        return;
    }
    if (VirtualDelays* virtualDelays = VirtualDelays::installed()) {
        virtualDelays->add(delay, *this, std::move(block));
        return;
    }
    // A delay beyond what the steady clock can count (a setting of 1e12 s, say)
    // would overflow into the past and run at once: it waits a century instead.
    constexpr auto longestDelay = std::chrono::hours(24 * 365 * 100);
    const auto wait = std::min<std::chrono::milliseconds>(delay, longestDelay);
    runtime().delayedBlocks().add(std::chrono::steady_clock::now() + wait, *this, std::move(block));
}

} // namespace platform
