#include "service/InfoExtractorService.h"

#include "service/ServiceWorkspace.h"
#include "service/ZRAppleScriptInfoExtractorRegistry.h"
#include "shared/ZRActivity.h"

#include "platform/appleevents/EventDeadline.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"

#include <atomic>

namespace {

std::atomic<qint64> requestTimeoutMs{InfoExtractorService::defaultRequestTimeout.count()};

platform::log::RepeatedFailure& lateRequests()
{
    static platform::log::RepeatedFailure failure(QStringLiteral("A request to the detail service"));
    return failure;
}

} // namespace

std::chrono::milliseconds InfoExtractorService::requestTimeout()
{
    return std::chrono::milliseconds(requestTimeoutMs.load());
}

void InfoExtractorService::setRequestTimeout(std::chrono::milliseconds timeout)
{
    requestTimeoutMs.store(std::max<qint64>(0, timeout.count()));
}

void InfoExtractorService::getDetails(std::shared_ptr<ZRActivityDetails> details, qint32 processIdentifier,
                                      Reply withReply)
{
    using platform::appleevents::EventDeadline;
    const EventDeadline::Clock::time_point deadline = EventDeadline::Clock::now() + requestTimeout();
    platform::DispatchQueue::main().async([details, processIdentifier, withReply, deadline] {
        if (EventDeadline::Clock::now() >= deadline) {
            // Its caller has given up; serving it would only delay the next one.
            lateRequests().failed(
                QStringLiteral("the one for process %1 waited past its deadline and is answered unchanged")
                    .arg(processIdentifier));
            withReply(*details);
            return;
        }
        lateRequests().succeeded();
        const auto application = ServiceWorkspace::shared()->runningApplication(pid_t(processIdentifier));
        if (!application) {
            withReply(*details);
            return;
        }
        const EventDeadline scope(deadline);
        ZRActivity activity(application);
        activity.setDetails(details);
        ZRAppleScriptInfoExtractorRegistry::callInfoExtractorForActivity(activity);
        withReply(activity.details() ? *activity.details() : *details);
    });
}
