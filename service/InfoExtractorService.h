#pragma once

#include "service/InfoExtractorServiceProtocol.h"

#include <chrono>

// Answers the requests of one connection. Keeps no state: every request moves
// to the main queue, where requests of all connections run one at a time in
// arrival order, and builds and drops its own activity.
//
// Each request has its own deadline, requestTimeout() after it arrived: every
// event sent for it gives up then, and a request still queued at its deadline
// (its caller has stopped waiting) is answered at once with its details
// unchanged. So an application that does not answer holds up the requests for
// other applications by no more than one request's time.
class InfoExtractorService : public InfoExtractorServiceProtocol {
public:
    // The default of the service's "InfoExtractorService_requestTimeout" setting:
    // a little less than the tracker waits for an answer.
    static constexpr std::chrono::milliseconds defaultRequestTimeout{900};
    static std::chrono::milliseconds requestTimeout();
    static void setRequestTimeout(std::chrono::milliseconds timeout);

    void getDetails(std::shared_ptr<ZRActivityDetails> details, qint32 processIdentifier,
                    Reply withReply) override;
};
