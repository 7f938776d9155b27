#pragma once

#include "components/database/Predicate.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ZelmorUI {

class InfoLoggerAccessibilityStatsProvider;

// Odd jobs of the tracker: logging, the single-tracker guard, launch statistics,
// the accessibility health check and the update check after launch.
class HelperHelper : public QObject {
    Q_OBJECT

public:
    static HelperHelper& sharedInstance();

    // Sends the program's messages to the log file of the state folder.
    static void activateLogging();

    // Seconds from now to the start of the next local day. A day is 23 or 25 hours
    // long across a daylight-saving change, and where a change skips midnight the
    // next day starts at its first valid time.
    static double secondsUntilTomorrow();
    static double secondsUntilTomorrow(const QDateTime& now, const QTimeZone& zone);

    // The attributes of the usage event sent when the exclusion rule changes: whether
    // there is one and how many conditions it has (on a log scale), never its texts.
    static QVariantMap
    customAttributesForLoggingExclusionsPredicate(const std::optional<ZelmorDatabase::Predicate>& predicate);

    // Posted on the process's notification centre after a full reload of our state
    // (for instance when the start-timer shortcut changed in another program).
    static QString FullStateReloadNotification();

    // Takes the single-tracker guard. When another tracker of this user holds it,
    // shows a warning and asks this process to quit; returns true in that case.
    bool searchForOtherRunningHelpersAndMaybeDisplayAWarning();

    void logLaunchStatistics();
    void initializeHelper();
    void checkForAccessibilitySuccessWithAccessibilityStatsProvider(
        InfoLoggerAccessibilityStatsProvider* provider);
    void maybeCheckForUpdatesAfterLaunch();

    // How this process leaves after the warning (the warning itself goes through
    // the alert presenter); by default it quits through the event loop.
    void setExitHandler(std::function<void(int status)> handler);

private:
    HelperHelper();
    std::function<void(int)> m_exitHandler;
    bool m_initialized = false;
};

} // namespace ZelmorUI
