#pragma once

#include "components/ui/DetailServiceClient.h"

#include <QMutex>

#include <vector>

namespace ZelmorUI {

// A detail service in this process, for tests: a responder answers each request,
// at once or, while replies are held, only when the test releases them.
class InMemoryDetailServiceClient : public DetailServiceClient {
public:
    // The coded reply to a request, or none for a failed one.
    using Responder =
        std::function<std::optional<QByteArray>(const ZRActivityDetails& details, qint32 processIdentifier)>;
    struct Request {
        ZRActivityDetails details;
        qint32 processIdentifier = 0;
    };

    // Without a responder the details come back as they were sent.
    void setResponder(Responder responder);

    // While held, replies wait for releaseHeldReplies(), which delivers them on
    // the calling thread.
    void setHoldsReplies(bool holds);
    void releaseHeldReplies();

    // What was sent, oldest first.
    std::vector<Request> requests() const;

protected:
    void sendDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                     std::chrono::milliseconds timeout, Completion completion) override;

private:
    mutable QMutex m_mutex;
    Responder m_responder;
    bool m_holdsReplies = false;
    std::vector<std::function<void()>> m_heldReplies;
    std::vector<Request> m_requests;
};

} // namespace ZelmorUI
