#include "components/ui/URLHandler.h"

#include "platform/foundation/Log.h"

namespace ZelmorUI {

namespace {

URLHandler::Handler& testHandler()
{
    static URLHandler::Handler handler;
    return handler;
}

} // namespace

void URLHandler::setHandlerForTesting(Handler handler)
{
    testHandler() = std::move(handler);
}

bool URLHandler::handle(const QString& urlString, Environment environment)
{
    if (testHandler()) return testHandler()(urlString, environment);
    // Only the scheme and host are logged: the rest may carry user data.
    const QUrl url(urlString);
    qCInfo(lcZelmor).noquote() << "Ignoring URL"
                               << (url.isValid() ? QString(url.scheme() + QStringLiteral("://") + url.host())
                                                 : QStringLiteral("(invalid)"))
                               << (environment == Environment::helper ? "in the tracker"
                                                                      : "in the main application");
    return false;
}

bool URLHandler::handleGetURL(const QUrl& url)
{
    return handle(url.toString(QUrl::FullyEncoded), Environment::helper);
}

} // namespace ZelmorUI
