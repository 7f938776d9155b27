#pragma once

#include "service/InfoExtractorServiceProtocol.h"

// Answers the requests of one connection. Keeps no state: every request moves
// to the main queue, where requests of all connections run one at a time in
// arrival order, and builds and drops its own activity.
class InfoExtractorService : public InfoExtractorServiceProtocol {
public:
    void getDetails(std::shared_ptr<ZRActivityDetails> details, qint32 processIdentifier,
                    Reply withReply) override;
};
