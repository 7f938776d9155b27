#pragma once

#include "shared/ZRActivityDetails.h"

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>

namespace ZelmorUI {

// The sampling loop's side of the detail service: it sends the details of a
// sample with the sampled process's id and gets them back filled.
//
// getDetails() blocks the calling thread until the reply arrives or the time-out
// passes, so it belongs on the sampling loop's thread, never on the main thread.
// A reply that comes later is dropped.
class DetailServiceClient {
public:
    virtual ~DetailServiceClient() = default;

    // The filled details, or none when the service failed, answered with a record
    // that does not decode, or did not answer within timeout.
    std::optional<ZRActivityDetails> getDetails(const ZRActivityDetails& details, qint32 processIdentifier,
                                                std::chrono::milliseconds timeout);

protected:
    // The coded reply, or none for a failed request.
    using Completion = std::function<void(std::optional<QByteArray> reply)>;

    // Starts one request for the coded details. completion may be called on any
    // thread, at most once, also after getDetails() has given up waiting.
    virtual void sendDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                             std::chrono::milliseconds timeout, Completion completion) = 0;
};

} // namespace ZelmorUI
