#include "components/ui/InAppNoticeFetcher.h"

#include "platform/foundation/Log.h"

namespace ZelmorUI {

InAppNoticeFetcher& InAppNoticeFetcher::sharedInstance()
{
    static InAppNoticeFetcher instance;
    return instance;
}

void InAppNoticeFetcher::checkForNotices()
{
    ++m_checks;
    qCInfo(lcZelmor) << "In-app notices are not fetched: this build does not use the network";
}

void InAppNoticeFetcher::reset()
{
    m_url.reset();
    m_showOnFirstLaunch = false;
    m_checks = 0;
}

} // namespace ZelmorUI
