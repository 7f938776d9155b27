#include "components/ui/WhatsNewScreenHandler.h"

#include "components/legacy/MainAppPreferences.h"

#include "ZelmorVersion.h"

namespace ZelmorUI {

namespace {
const QString kLastVersionKey = QStringLiteral("WhatsNewScreenHandler_lastLaunchedVersion");
}

WhatsNewScreenHandler& WhatsNewScreenHandler::sharedInstance()
{
    static WhatsNewScreenHandler instance;
    return instance;
}

std::optional<WhatsNewScreenHandler::Content> WhatsNewScreenHandler::whatsNewController() const
{
    return std::nullopt;
}

void WhatsNewScreenHandler::updateLastLaunchedVersionNumbers()
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setString(QStringLiteral(ZELMOR_VERSION_STRING),
                                                                 kLastVersionKey);
}

std::optional<QString> WhatsNewScreenHandler::lastLaunchedVersion() const
{
    return ZelmorLegacy::MainAppPreferences::sharedInstance().getString(kLastVersionKey);
}

} // namespace ZelmorUI
