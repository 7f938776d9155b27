#include "components/ui/HelperHelper.h"

#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/InfoLoggerAccessibilityStatsProvider.h"
#include "components/ui/TrackerInstanceGuard.h"
#include "components/ui/UpdateHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QTimer>

namespace ZelmorUI {

HelperHelper& HelperHelper::sharedInstance()
{
    static HelperHelper* instance = new HelperHelper;
    return *instance;
}

HelperHelper::HelperHelper()
{
    // Queued, so that a call made before the event loop runs still ends the process
    // through the loop, in order.
    m_exitHandler = [](int status) {
        QTimer::singleShot(0, QCoreApplication::instance(), [status] { QCoreApplication::exit(status); });
    };
}

void HelperHelper::activateLogging()
{
    // Each program its own file: the tracker's and the main application's lines
    // would otherwise interleave.
    const QString name = QCoreApplication::applicationName();
    platform::log::install(name.isEmpty() ? QStringLiteral("ZelmorHelper") : name);
}

double HelperHelper::secondsUntilTomorrow()
{
    return secondsUntilTomorrow(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
}

double HelperHelper::secondsUntilTomorrow(const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime local = now.toTimeZone(zone);
    // startOfDay() knows the zone's transitions: a midnight that does not exist
    // gives the day's first valid time.
    const QDateTime tomorrow = local.date().addDays(1).startOfDay(zone);
    return double(now.msecsTo(tomorrow)) / 1000.0;
}

QVariantMap HelperHelper::customAttributesForLoggingExclusionsPredicate(
    const std::optional<ZelmorDatabase::Predicate>& predicate)
{
    return {{QStringLiteral("hasPredicate"), predicate.has_value()},
            {QStringLiteral("ruleCount"), ZelmorLegacy::AnalyticsWrapper::roundNumberToLogScale(
                                              predicate ? double(predicate->ruleCount()) : 0.0)}};
}

QString HelperHelper::FullStateReloadNotification()
{
    return QStringLiteral("HelperHelperFullStateReloadNotification");
}

void HelperHelper::setExitHandler(std::function<void(int)> handler)
{
    m_exitHandler = std::move(handler);
}

bool HelperHelper::searchForOtherRunningHelpersAndMaybeDisplayAWarning()
{
    auto& guard = TrackerInstanceGuard::sharedInstance();
    if (guard.tryAcquire()) return false;

    const qint64 other = guard.otherHolderProcessIdentifier();
    qCWarning(lcZelmor) << "Another tracker is running"
                        << (other ? QString::number(other) : QStringLiteral("?")) << "- this one quits";
    platform::ui::Alert alert;
    alert.alertStyle = platform::ui::Alert::Style::warning;
    alert.messageText =
        QCoreApplication::translate("HelperHelper", "Another Zelmor tracker is already running.",
                                    "Alert message when the tracker app is started a second time.");
    alert.informativeText = QCoreApplication::translate(
        "HelperHelper", "Only one tracker can record your activities at a time, so this one will quit now.",
        "Alert informative text when the tracker app is started a second time.");
    alert.addButton(
        QCoreApplication::translate("HelperHelper", "Quit",
                                    "Button of the alert shown when the tracker app is started a second "
                                    "time; the second tracker quits."));
    alert.runModal();
    if (m_exitHandler) m_exitHandler(0);
    return true;
}

void HelperHelper::logLaunchStatistics()
{
    auto defaults = platform::UserDefaults::standard();
    if (!defaults) return;
    const qint64 runCount = defaults->integerValue(QStringLiteral("runCount")).value_or(0) + 1;
    defaults->setInteger(QStringLiteral("runCount"), runCount);
    qCInfo(lcZelmor) << "Tracker launch number" << runCount;
    ZelmorLegacy::AnalyticsWrapper::logEvent(
        QStringLiteral("HelperHelper.launch"),
        {{QStringLiteral("runCount"),
          ZelmorLegacy::AnalyticsWrapper::roundNumberToLogScale(double(runCount))}});
}

void HelperHelper::initializeHelper()
{
    if (m_initialized) return;
    m_initialized = true;
    // The shortcut is recorded in the main application; a change there must rebind it here.
    ZelmorLegacy::HelperPreferences::sharedInstance().defaultsChangedSignal(
        ZelmorLegacy::HelperPreferences::startTaskShortcutKey(), this,
        [] { platform::NotificationCenter::defaultCenter().post(FullStateReloadNotification()); });
}

void HelperHelper::checkForAccessibilitySuccessWithAccessibilityStatsProvider(
    InfoLoggerAccessibilityStatsProvider* provider)
{
    if (!provider) return;
    ZelmorLegacy::AnalyticsWrapper::logEvent(
        QStringLiteral("HelperHelper.accessibilityCheck"),
        {{QStringLiteral("hasEnteredAccessibilityBranchAtAll"),
          provider->hasEnteredAccessibilityBranchAtAll()},
         {QStringLiteral("hasSuccessfullyFetchedAccessibilityWindow"),
          provider->hasSuccessfullyFetchedAccessibilityWindow()},
         {QStringLiteral("hasSuccessfullyUsedAccessibility"), provider->hasSuccessfullyUsedAccessibility()}});
    if (provider->hasSuccessfullyUsedAccessibility()) {
        qCInfo(lcZelmor) << "Accessibility works";
        return;
    }
    qCWarning(lcZelmor).nospace() << "Accessibility has not given any window title or document yet (entered: "
                                  << provider->hasEnteredAccessibilityBranchAtAll() << ", application: "
                                  << provider->hasSuccessfullyFetchedAccessibilityApplication()
                                  << ", window: " << provider->hasSuccessfullyFetchedAccessibilityWindow()
                                  << ", failed window fetches: "
                                  << provider->unsuccessfulWindowFetchesSinceLastSuccessful()
                                  << ", last error: " << provider->lastWindowFetchError() << ")";
}

void HelperHelper::maybeCheckForUpdatesAfterLaunch()
{
    auto& updates = UpdateHandler::sharedInstance();
    if (updates.canCheckForUpdates())
        updates.checkForUpdates();
    else
        qCInfo(lcZelmor) << "No update check after launch: no updater on this system";
}

} // namespace ZelmorUI
