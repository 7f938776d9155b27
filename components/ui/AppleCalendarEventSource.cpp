#include "components/ui/AppleCalendarEventSource.h"

namespace ZelmorUI {

std::shared_ptr<const AppleCalendarEventSource> AppleCalendarEventSource::sharedInstance()
{
    static const auto instance = std::make_shared<const AppleCalendarEventSource>();
    return instance;
}

} // namespace ZelmorUI
