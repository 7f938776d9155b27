#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace ZelmorUI {

// Receives the links handed to the programs. Neither program takes a link here:
// every link is logged (scheme and host only) and left to the caller's own
// handlers, so nothing from outside is written or imported through it.
class URLHandler {
public:
    // Which program asks.
    enum class Environment { mainApplication, helper };

    // Whether the link was handled (never).
    static bool handle(const QString& urlString, Environment environment);
    // The tracker's road: handle() for the helper.
    static bool handleGetURL(const QUrl& url);

    // Tests stand in for the handler (empty: the handler above).
    using Handler = std::function<bool(const QString& urlString, Environment environment)>;
    static void setHandlerForTesting(Handler handler);
};

} // namespace ZelmorUI
