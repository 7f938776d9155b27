#include "components/ui/DetailServiceClient.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QDateTime>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace ZelmorUI {

namespace {

// Shared with the completion, which may outlive the wait.
struct PendingReply {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    std::optional<QByteArray> reply;
};

} // namespace

// Only the calling thread (the sampling loop's) touches it; the mutex serves
// the readers of the counters.
struct DetailServiceClient::BackOff {
    mutable std::mutex mutex;
    platform::Clock* clock = nullptr;
    std::chrono::milliseconds wait{0};
    QDateTime retryAt;
    qint64 skipped = 0;
    qint64 skippedSinceFailure = 0;
    platform::log::RepeatedFailure failures{QStringLiteral("The detail service")};

    QDateTime now() const { return (clock ? *clock : platform::Clock::current()).now(); }
};

DetailServiceClient::DetailServiceClient() : m_backOff(std::make_unique<BackOff>()) {}

DetailServiceClient::~DetailServiceClient() = default;

void DetailServiceClient::setClock(platform::Clock* clock)
{
    std::lock_guard lock(m_backOff->mutex);
    m_backOff->clock = clock;
}

qint64 DetailServiceClient::skippedRequestCount() const
{
    std::lock_guard lock(m_backOff->mutex);
    return m_backOff->skipped;
}

std::chrono::milliseconds DetailServiceClient::currentBackOff() const
{
    std::lock_guard lock(m_backOff->mutex);
    return m_backOff->wait;
}

bool DetailServiceClient::shouldSkipRequest()
{
    std::lock_guard lock(m_backOff->mutex);
    if (m_backOff->wait.count() == 0) return false;
    const QDateTime now = m_backOff->now();
    // A clock set back must not stretch the wait: it is over as well.
    const bool waiting =
        now < m_backOff->retryAt && now.msecsTo(m_backOff->retryAt) <= m_backOff->wait.count();
    if (!waiting) return false;
    ++m_backOff->skipped;
    ++m_backOff->skippedSinceFailure;
    return true;
}

void DetailServiceClient::requestFailed(const QString& reason)
{
    qint64 skipped = 0;
    std::chrono::milliseconds wait{0};
    {
        std::lock_guard lock(m_backOff->mutex);
        m_backOff->wait =
            m_backOff->wait.count() == 0 ? initialBackOff : std::min(maximumBackOff, m_backOff->wait * 2);
        m_backOff->retryAt = m_backOff->now().addMSecs(m_backOff->wait.count());
        skipped = m_backOff->skippedSinceFailure;
        wait = m_backOff->wait;
    }
    m_backOff->failures.failed(QStringLiteral("%1; next request in %2 s, %3 skipped so far")
                                   .arg(reason)
                                   .arg(double(wait.count()) / 1000.0)
                                   .arg(skipped));
}

void DetailServiceClient::requestSucceeded()
{
    {
        std::lock_guard lock(m_backOff->mutex);
        if (m_backOff->wait.count() == 0) return;
        if (m_backOff->skippedSinceFailure > 0)
            qCInfo(lcZelmor) << "The detail service answers again;" << m_backOff->skippedSinceFailure
                             << "requests were skipped meanwhile";
        m_backOff->wait = std::chrono::milliseconds(0);
        m_backOff->skippedSinceFailure = 0;
    }
    m_backOff->failures.succeeded();
}

std::optional<ZRActivityDetails> DetailServiceClient::getDetails(const ZRActivityDetails& details,
                                                                 qint32 processIdentifier,
                                                                 std::chrono::milliseconds timeout)
{
    if (shouldSkipRequest()) return std::nullopt;

    auto pending = std::make_shared<PendingReply>();
    sendDetails(details.encode(), processIdentifier, timeout, [pending](std::optional<QByteArray> reply) {
        {
            std::lock_guard lock(pending->mutex);
            if (pending->done) return;
            pending->done = true;
            pending->reply = std::move(reply);
        }
        pending->arrived.notify_all();
    });

    std::optional<QByteArray> reply;
    {
        std::unique_lock lock(pending->mutex);
        if (!pending->arrived.wait_for(lock, timeout, [&] { return pending->done; })) {
            // Whatever comes now finds the request closed.
            pending->done = true;
            lock.unlock();
            requestFailed(QStringLiteral("no answer within %1 ms").arg(timeout.count()));
            return std::nullopt;
        }
        reply = std::move(pending->reply);
    }
    if (!reply) {
        requestFailed(QStringLiteral("the request failed"));
        return std::nullopt;
    }
    QString error;
    auto filled = ZRActivityDetails::decode(*reply, &error);
    if (!filled) {
        requestFailed(QStringLiteral("an answer that does not decode: %1").arg(error));
        return std::nullopt;
    }
    requestSucceeded();
    return filled;
}

} // namespace ZelmorUI
