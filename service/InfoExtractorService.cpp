#include "service/InfoExtractorService.h"

#include "service/ServiceWorkspace.h"
#include "service/ZRAppleScriptInfoExtractorRegistry.h"
#include "shared/ZRActivity.h"

#include "platform/foundation/DispatchQueue.h"

void InfoExtractorService::getDetails(std::shared_ptr<ZRActivityDetails> details, qint32 processIdentifier,
                                      Reply withReply)
{
    platform::DispatchQueue::main().async([details, processIdentifier, withReply] {
        const auto application = ServiceWorkspace::shared()->runningApplication(pid_t(processIdentifier));
        if (!application) {
            withReply(*details);
            return;
        }
        ZRActivity activity(application);
        activity.setDetails(details);
        ZRAppleScriptInfoExtractorRegistry::callInfoExtractorForActivity(activity);
        withReply(activity.details() ? *activity.details() : *details);
    });
}
