#pragma once

#include "shared/ZRActivityDetails.h"

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
}

namespace ZelmorUI {

// The sampling loop's side of the detail service: it sends the details of a
// sample with the sampled process's id and gets them back filled.
//
// getDetails() blocks the calling thread until the reply arrives or the time-out
// passes, so it belongs on the sampling loop's thread, never on the main thread.
// A reply that comes later is dropped.
//
// A service that fails (is not installed, crashes, answers with an error or not
// in time) is left alone for a while: after a failure no request is sent for
// initialBackOff, and each further failure doubles the wait up to maximumBackOff;
// the first answer ends it. Requests in that time are skipped and counted.
class DetailServiceClient {
public:
    static constexpr std::chrono::milliseconds initialBackOff{1000};
    static constexpr std::chrono::milliseconds maximumBackOff{5 * 60 * 1000};

    DetailServiceClient();
    virtual ~DetailServiceClient();

    // The filled details, or none when the service failed, answered with a record
    // that does not decode, did not answer within timeout, or is being left alone.
    std::optional<ZRActivityDetails> getDetails(const ZRActivityDetails& details, qint32 processIdentifier,
                                                std::chrono::milliseconds timeout);

    // Requests skipped while backing off, since the client was made.
    qint64 skippedRequestCount() const;
    // The wait after the latest failure; zero while the service answers.
    std::chrono::milliseconds currentBackOff() const;
    // The clock the waits are measured on; Clock::current() unless set.
    void setClock(platform::Clock* clock);

protected:
    // The coded reply, or none for a failed request.
    using Completion = std::function<void(std::optional<QByteArray> reply)>;

    // Starts one request for the coded details. completion may be called on any
    // thread, at most once, also after getDetails() has given up waiting.
    virtual void sendDetails(const QByteArray& encodedDetails, qint32 processIdentifier,
                             std::chrono::milliseconds timeout, Completion completion) = 0;

private:
    bool shouldSkipRequest();
    void requestFailed(const QString& reason);
    void requestSucceeded();

    struct BackOff;
    std::unique_ptr<BackOff> m_backOff;
};

} // namespace ZelmorUI
