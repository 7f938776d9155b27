#pragma once

#include <QString>

namespace ZelmorIntegrations {

// What the Screen Time integration's notifications open.
class ScreenTimeIntegrationNotificationHandler {
public:
    ScreenTimeIntegrationNotificationHandler() = delete;

    // The link that shows today's activities in the main window.
    static QString presentScreenTimeURL() { return QStringLiteral("zelmor2://showScreenTime"); }
};

} // namespace ZelmorIntegrations
