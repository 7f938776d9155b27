#include "components/ui/UpdateHandler.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>

namespace ZelmorUI {

UpdateHandler& UpdateHandler::sharedInstance()
{
    static UpdateHandler instance;
    return instance;
}

bool UpdateHandler::checkForUpdates()
{
    qCInfo(lcZelmor) << "No update check is possible: updates come with the system's packages";
    return false;
}

QString UpdateHandler::updateStatusDescription() const
{
    return QCoreApplication::translate("UpdateHandler", "Updates are installed with your system’s packages.",
                                       "Status text where the app cannot check for updates by itself.");
}

} // namespace ZelmorUI
