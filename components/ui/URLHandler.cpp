#include "components/ui/URLHandler.h"

#include "platform/foundation/Log.h"

namespace ZelmorUI {

bool URLHandler::handleGetURL(const QUrl& url)
{
    // Only the scheme and host are logged: the rest may carry user data.
    qCInfo(lcZelmor).noquote() << "Ignoring URL"
                               << (url.isValid() ? QString(url.scheme() + QStringLiteral("://") + url.host())
                                                 : QStringLiteral("(invalid)"));
    return false;
}

} // namespace ZelmorUI
