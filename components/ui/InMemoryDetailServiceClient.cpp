#include "components/ui/InMemoryDetailServiceClient.h"

#include <QMutexLocker>

namespace ZelmorUI {

void InMemoryDetailServiceClient::setResponder(Responder responder)
{
    QMutexLocker locker(&m_mutex);
    m_responder = std::move(responder);
}

void InMemoryDetailServiceClient::setHoldsReplies(bool holds)
{
    QMutexLocker locker(&m_mutex);
    m_holdsReplies = holds;
}

void InMemoryDetailServiceClient::releaseHeldReplies()
{
    std::vector<std::function<void()>> replies;
    {
        QMutexLocker locker(&m_mutex);
        replies.swap(m_heldReplies);
    }
    for (auto& reply : replies)
        reply();
}

std::vector<InMemoryDetailServiceClient::Request> InMemoryDetailServiceClient::requests() const
{
    QMutexLocker locker(&m_mutex);
    return m_requests;
}

void InMemoryDetailServiceClient::sendDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                                              std::chrono::milliseconds, Completion completion)
{
    // Decoded as the service would; a record it refuses gets an error reply.
    std::optional<ZRActivityDetails> details = ZRActivityDetails::decode(encodedDetails);
    Responder responder;
    {
        QMutexLocker locker(&m_mutex);
        if (details) m_requests.push_back({*details, processIdentifier});
        responder = m_responder;
    }
    std::optional<QByteArray> reply;
    if (details) reply = responder ? responder(*details, processIdentifier) : encodedDetails;

    auto deliver = [completion = std::move(completion), reply = std::move(reply)] { completion(reply); };
    {
        QMutexLocker locker(&m_mutex);
        if (m_holdsReplies) {
            m_heldReplies.push_back(std::move(deliver));
            return;
        }
    }
    deliver();
}

} // namespace ZelmorUI
