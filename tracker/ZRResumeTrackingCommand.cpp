#include "tracker/ZRResumeTrackingCommand.h"

#include "tracker/ZRHelperAppDelegate.h"

#include "platform/foundation/Log.h"

void ZRResumeTrackingCommand::performDefaultImplementation() const
{
    ZRHelperAppDelegate* delegate = ZRHelperAppDelegate::applicationDelegate();
    if (!delegate) {
        qCWarning(lcZelmor) << "Resume command without a tracker to resume";
        return;
    }
    delegate->resumeTracking();
}
