#pragma once

#include <QUrl>

namespace ZelmorUI {

// Receives the URLs handed to the tracker. The tracker knows no URL of its own,
// so every URL is logged and ignored; nothing from outside is acted upon.
class URLHandler {
public:
    // Returns whether the URL was handled (never, for now).
    static bool handleGetURL(const QUrl& url);
};

} // namespace ZelmorUI
