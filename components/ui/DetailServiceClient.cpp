#include "components/ui/DetailServiceClient.h"

#include "platform/foundation/Log.h"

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

std::optional<ZRActivityDetails> DetailServiceClient::getDetails(const ZRActivityDetails& details,
                                                                 qint32 processIdentifier,
                                                                 std::chrono::milliseconds timeout)
{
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
            qCDebug(lcZelmor) << "The detail service did not answer in time for process" << processIdentifier;
            return std::nullopt;
        }
        reply = std::move(pending->reply);
    }
    if (!reply) return std::nullopt;
    QString error;
    auto filled = ZRActivityDetails::decode(*reply, &error);
    if (!filled)
        qCWarning(lcZelmor) << "The detail service answered with a record that does not decode:" << error;
    return filled;
}

} // namespace ZelmorUI
