#include "tracker/ZRHelperAppDelegate.h"

#include "tracker/calls/RunningCallDetector.h"

#include "tracker/ZRCommandLineCheck.h"
#include "tracker/ZRHelperBundle.h"
#include "tracker/ZRInfoExtractor.h"
#include "tracker/ZRLaunchArguments.h"
#include "tracker/ZRNoTrayNotice.h"
#include "tracker/ZRSamplingLoop.h"
#include "tracker/ZRSessionBusService.h"
#include "tracker/ZRStatusMenu.h"
#include "tracker/ZRStoreErrorPresenter.h"

#include "components/database/ErrorLogger.h"
#include "components/database/UserNotificationCenter.h"
#include "components/integrations/DatabaseWrapperIntegrations.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/ZRDurationToStringFormatter.h"
#include "components/legacy/ZRHelper.h"
#include "components/legacy/ZRStartupManager.h"
#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/FakeShortcutTransformer.h"
#include "components/ui/FakeShortcutWithExtraShiftTransformer.h"
#include "components/ui/HelperHelper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/StatusItemInfoProvider.h"
#include "components/ui/TaskActivityEditor.h"
#include "components/ui/TaskActivityQuickStartProvider.h"
#include "components/ui/UpdateHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WallClockTimer.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardState.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/ShortcutBinder.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

using platform::ui::Alert;
using platform::ui::MenuItem;
using platform::ui::TerminateReply;

namespace {

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("ZRHelperAppDelegate", text, comment);
}

std::chrono::milliseconds milliseconds(double seconds)
{
    // Waits are counted in nanoseconds of the steady clock, which end after about
    // 290 years; a longer setting waits a century (for a process: never) instead
    // of overflowing into one that fires at once.
    constexpr double longest = 100.0 * 365 * 24 * 60 * 60;
    return std::chrono::milliseconds(qint64(std::llround(std::min(std::max(0.0, seconds), longest) * 1000)));
}

// The start-timer shortcut as a menu item shows it; none when unset or not valid.
std::optional<platform::ui::Shortcut> startTaskShortcut()
{
    const auto stored = ZelmorLegacy::HelperPreferences::sharedInstance().startTaskShortcut();
    if (!stored) return std::nullopt;
    return platform::ui::Shortcut::fromStored(stored->keyCode, stored->modifierFlags);
}

ZRHelperAppDelegate::ShellOutcome runShell(const QStringList& arguments)
{
    ZRHelperAppDelegate::ShellOutcome outcome;
    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments(arguments);
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start();
    outcome.started = shell.waitForStarted();
    if (!outcome.started) {
        outcome.error = shell.errorString();
        return outcome;
    }
    shell.waitForFinished(-1);
    outcome.exitStatus = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    outcome.standardError = shell.readAllStandardError();
    return outcome;
}

// The main application lies beside the tracker, as the tracker lies beside it.
void launchApplicationBesideTracker(const QString& bundleIdentifier)
{
    const QString program = ZRHelperBundle::mainBundlePath() + QStringLiteral("/Zelmor");
    if (!QFileInfo(program).isExecutable()) {
        qCWarning(lcZelmor) << "Cannot launch" << bundleIdentifier << "- no program at" << program;
        return;
    }
    if (!QProcess::startDetached(program, {})) qCWarning(lcZelmor) << "Launching" << program << "failed";
}

} // namespace

QString ZRHelperAppDelegate::relaunchCommand(double delay)
{
    // The POSIX form of the redirection: /bin/sh need not be bash. The launcher
    // starts the bundle's tracker detached, in a session of its own.
    return QStringLiteral("/bin/kill $1; (while /bin/kill -0 $2 >/dev/null 2>&1; do /bin/sleep 1; done; "
                          "/bin/sleep %1; \"$3/%2\" \"$3\") &")
        .arg(QString::number(delay, 'f', 6), ZRHelperBundle::launcherName());
}

ZRHelperAppDelegate::ZRHelperAppDelegate() : ZRHelperAppDelegate(Environment()) {}

ZRHelperAppDelegate::ZRHelperAppDelegate(Environment environment)
    : m_environment(std::move(environment)), m_lifetime(std::make_shared<Lifetime>())
{
    m_lifetime->delegate = this;
    registerActions();
}

ZRHelperAppDelegate::~ZRHelperAppDelegate()
{
    {
        // Waits for background work that is using this delegate right now.
        std::lock_guard lock(m_lifetime->mutex);
        m_lifetime->delegate = nullptr;
    }
    if (m_resumeTrackingTimer) m_resumeTrackingTimer->invalidate();
    auto& provider = ZelmorUI::StatusItemInfoProvider::sharedInstance();
    if (provider.presenter() == this) provider.setPresenter(nullptr);
    if (m_environment.loop || m_statusMenu) {
        loop().setPresenter(nullptr);
        loop().setInfoExtractor(nullptr);
        loop().setCallDetector(nullptr);
    }
    if (m_statusItem) platform::ui::StatusBar::systemStatusBar().removeStatusItem(m_statusItem);
    auto& errorLogger = ZelmorDatabase::ErrorLogger::sharedInstance();
    if (m_storeErrorPresenter && errorLogger.presenter() == m_storeErrorPresenter)
        errorLogger.setPresenter(nullptr);
    // The observers of the notification centres go with this object (their context).
}

ZRHelperAppDelegate* ZRHelperAppDelegate::applicationDelegate()
{
    platform::ui::Application* application = platform::ui::Application::shared();
    return application ? dynamic_cast<ZRHelperAppDelegate*>(application->delegate()) : nullptr;
}

void ZRHelperAppDelegate::registerActions()
{
    const auto nothing = [](QObject*) {};
    addAction(QStringLiteral("toggleAutomaticLaunch:"), [this](QObject* s) { toggleAutomaticLaunch(s); });
    addAction(QStringLiteral("toggleAskAfterIdle:"), [this](QObject* s) { toggleAskAfterIdle(s); });
    addAction(QStringLiteral("toggleTracking:"), [this](QObject* s) { toggleTracking(s); });
    addAction(QStringLiteral("pauseTrackingFor:"), [this](QObject* s) { pauseTrackingFor(s); });
    // Information items: titled by validation, they do nothing.
    addAction(QStringLiteral("pauseTrackingForContainer:"), nothing);
    addAction(QStringLiteral("totalTimeSpentToday:"), nothing);
    addAction(QStringLiteral("showCurrentTaskInfo:"), nothing);
    addAction(QStringLiteral("syncStatus:"), nothing);
    addAction(QStringLiteral("startTask:"), [this](QObject* s) { startTask(s); });
    addAction(QStringLiteral("stopTask:"), [this](QObject* s) { stopTask(s); });
    addAction(QStringLiteral("editRunningOrLatestTask:"), [this](QObject* s) { editRunningOrLatestTask(s); });
    addAction(QStringLiteral("startMainApplication:"), [this](QObject* s) { startMainApplication(s); });
    addAction(QStringLiteral("askToQuit:"), [this](QObject* s) { askToQuit(s); });
    addAction(QStringLiteral("relaunch:"), [this](QObject* s) { relaunch(s); });
}

// MARK: - Environment

ZRSamplingLoop& ZRHelperAppDelegate::loop() const
{
    return m_environment.loop ? *m_environment.loop : ZRSamplingLoop::shared();
}

platform::Clock& ZRHelperAppDelegate::clock() const
{
    return m_environment.clock ? *m_environment.clock : platform::Clock::current();
}

std::shared_ptr<platform::UserDefaults> ZRHelperAppDelegate::defaults() const
{
    return platform::UserDefaults::standard();
}

QString ZRHelperAppDelegate::bundlePath() const
{
    return m_environment.bundlePath.value_or(ZRHelperBundle::mainBundlePath());
}

std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> ZRHelperAppDelegate::ongoingTaskActivityManager() const
{
    const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    if (!wrapper) return nullptr;
    const auto writer = wrapper->activityWriter();
    return writer ? writer->ongoingTaskActivityManager() : nullptr;
}

bool ZRHelperAppDelegate::hasRunningTimer() const
{
    const auto manager = ongoingTaskActivityManager();
    return manager && manager->hasRunningActivity();
}

void ZRHelperAppDelegate::exitProcess(int status)
{
    if (m_environment.exit) {
        m_environment.exit(status);
        return;
    }
    // At once, like the system's exit from the middle of start-up: no event loop
    // and no destructors of objects other threads may still use.
    ZelmorLegacy::AnalyticsWrapper::flush();
    std::fflush(nullptr);
    ::_exit(status);
}

// MARK: - Start-up

void ZRHelperAppDelegate::awakeFromNib(const QStringList& arguments)
{
    // 1. Preferences and logging.
    ZelmorLegacy::MainAppPreferences::sharedInstance();
    ZelmorLegacy::HelperPreferences::sharedInstance();
    ZelmorUI::HelperHelper::activateLogging();
    // The store's failures reach the user from the first opening on.
    installStoreErrorPresenter();

    // 2. Launch arguments; 3. the command line.
    if (!handleLaunchArguments(arguments)) return;
    if (!passesCommandLineCheck()) return;

    // 4. The build that runs, for the update watch.
    m_currentAppBuild = ZRHelperBundle::readBuildVersion(bundlePath());

    // 5., 6. Alerts; neither stops start-up.
    askToLaunchAtLoginIfNeeded();
    notifyAboutDisabledAccessibilityIfNeeded();

    // 7. The status item; 8. the sampling loop.
    createStatusItem();
    plugIntoSamplingLoop();

    // 9. The update watch; 10. notifications and the start-timer shortcut.
    watchBundle();
    observeNotifications();
    updateStartTaskShortcut();

    // 11. The store.
    prepareStoreAtStartup();

    // 12. Other trackers, quick start, launch statistics.
    auto& helper = ZelmorUI::HelperHelper::sharedInstance();
    helper.searchForOtherRunningHelpersAndMaybeDisplayAWarning();
    ZelmorUI::TaskActivityQuickStartProvider::sharedInstance();
    helper.logLaunchStatistics();

    // 13. Timers; 14. the helper's own start.
    scheduleTimers();
    helper.initializeHelper();

    // 15. Theme changes of the desktop.
    platform::DistributedNotificationCenter::defaultCenter().addObserver(
        QStringLiteral("AppleInterfaceThemeChangedNotification"),
        [this](const QString&, const QVariantMap&) { updateStatusItemProperties(); }, this);

    // 16. Updates.
    ZelmorUI::UpdateHandler::sharedInstance();
    helper.maybeCheckForUpdatesAfterLaunch();

    // 17. The periodic relaunch.
    const double interval = defaults()->doubleValue(relaunchIntervalKey()).value_or(0);
    if (interval > 0) {
        std::weak_ptr<Lifetime> weak = m_lifetime;
        platform::DispatchQueue::main().asyncAfter(milliseconds(interval), [weak] {
            const auto alive = weak.lock();
            if (alive && alive->delegate)
                alive->delegate->relaunchWithDelay(
                    5, {{QStringLiteral("reason"), QStringLiteral("ZRHelperAppDelegate_relaunchInterval")}});
        });
    }
}

bool ZRHelperAppDelegate::handleLaunchArguments(const QStringList& arguments)
{
    using Mode = ZRLaunchArguments::Mode;
    const ZRLaunchArguments::Decision decision = ZRLaunchArguments::decide(arguments);
    const auto sleep = [this](double seconds) {
        if (m_environment.sleep)
            m_environment.sleep(seconds);
        else
            QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    };

    switch (decision.mode) {
    case Mode::normalStart:
        return true;
    case Mode::fromCrashRecovery:
        ZelmorLegacy::AnalyticsWrapper::logEvent(
            QStringLiteral("ZRHelperAppDelegate.awakeFromNib.fromCrashRecovery"));
        sleep(60);
        return true;
    case Mode::dumpPMAssertions:
    case Mode::dumpApplicationWindows:
    case Mode::dumpApplicationIcon:
        break;
    }

    const ZRLaunchArguments::DumpHandler dump = ZRLaunchArguments::dumpHandler(decision.argument);
    if (!dump) {
        qCInfo(lcZelmor).noquote() << "No dump is available for" << decision.argument
                                   << "here; starting normally";
        return true;
    }
    // The window list needs a moment to settle when the tracker was just started.
    if (decision.mode == Mode::dumpApplicationWindows) sleep(3);
    const int status = dump(decision.operand);
    qCInfo(lcZelmor) << "Dump finished; exiting.";
    exitProcess(status);
    return false;
}

bool ZRHelperAppDelegate::passesCommandLineCheck()
{
    const std::optional<QString> commandLine =
        m_environment.commandLine ? m_environment.commandLine() : ZRCommandLineCheck::currentCommandLine();
    if (!commandLine || ZRCommandLineCheck::isAcceptable(*commandLine)) return true;
    qCWarning(lcZelmor).noquote()
        << QStringLiteral("Command line '%1' does not begin with a slash, exiting...").arg(*commandLine);
    exitProcess(0);
    return false;
}

void ZRHelperAppDelegate::askToLaunchAtLoginIfNeeded()
{
    if (ZelmorLegacy::ZRStartupManager::shouldStartAtLogin()) return;
    if (!ZelmorLegacy::MainAppPreferences::sharedInstance().onboardingHasCompleted()) return;
    if (defaults()->boolValue(dontAskToLaunchAtLoginKey()).value_or(false)) return;

    Alert alert;
    alert.alertStyle = Alert::Style::warning;
    alert.messageText =
        localized("Would you like to have the Zelmor tracker app launch automatically at login?",
                  "Message of the alert that offers to start the tracker app at login.");
    alert.informativeText =
        localized("Zelmor can only track your activities while the tracker app is running.",
                  "Informative text of the alerts about starting at login and quitting.");
    alert.addButton(
        localized("Launch at Login", "Button of the alert that offers to start the tracker app at login."));
    alert.addButton(
        localized("Don't start automatically",
                  "Button of the alert that offers to start the tracker app at login: declines."));
    alert.showsSuppressionButton = true;
    if (alert.runModal() == Alert::firstButtonReturn)
        ZelmorLegacy::ZRStartupManager::setShouldStartAtLogin(true);
    if (alert.suppressionButtonChecked) defaults()->setBool(dontAskToLaunchAtLoginKey(), true);
}

void ZRHelperAppDelegate::notifyAboutDisabledAccessibilityIfNeeded()
{
    if (ZelmorLegacy::ZRHelper::accessibilityAvailable()) return;
    if (!ZelmorLegacy::MainAppPreferences::sharedInstance().onboardingHasCompleted()) return;
    if (defaults()->boolValue(dontNotifyAboutDisabledAccessibilityAPIKey()).value_or(false)) return;

    Alert alert;
    alert.alertStyle = Alert::Style::warning;
    alert.messageText =
        localized("To track your work, Zelmor needs permission to use your Mac’s Accessibility features.",
                  "Message of the alert shown when accessibility is not available to the tracker app.");
    alert.informativeText =
        localized("Would you like to launch System Settings so that you can enable \"Zelmor "
                  "Tracker\" in the Accessibility list?",
                  "Informative text of the alert shown when accessibility is not available.");
    alert.addButton(
        localized("Open System Settings", "Button of the accessibility alert: opens the settings."));
    alert.addButton(
        localized("Continue Anyway", "Button of the accessibility alert: goes on without accessibility."));
    alert.showsSuppressionButton = true;
    if (alert.runModal() == Alert::firstButtonReturn) {
        if (m_environment.openAccessibilityPreferencePane)
            m_environment.openAccessibilityPreferencePane();
        else
            ZelmorLegacy::ZRHelper::openAccessibilityPreferencePane();
    }
    if (alert.suppressionButtonChecked)
        defaults()->setBool(dontNotifyAboutDisabledAccessibilityAPIKey(), true);
}

void ZRHelperAppDelegate::createStatusItem()
{
    ZRStatusMenu::Outlets outlets = ZRStatusMenu::build();
    m_statusMenu.reset(outlets.statusMenu);
    m_productivityScoreMenuItem = outlets.productivityScoreMenuItem;
    m_syncStatusMenuItem = outlets.syncStatusMenuItem;
    m_taskStatusMenuItem = outlets.taskStatusMenuItem;

    auto* item = platform::ui::StatusBar::systemStatusBar().statusItemWithLength(
        platform::ui::StatusItem::variableLength);
    m_statusItem = item;
    item->setAutosaveName(ZRHelperBundle::bundleIdentifier() + QStringLiteral(".mainStatusItem"));
    m_statusMenu->setDelegate(this);
    item->setMenu(m_statusMenu.get());
    item->setMaximumWidth(
        platform::ui::StatusItem::maximumWidthForSetting(defaults()->doubleValue(maxStatusItemWidthKey())));
    // The item's title is cut in the middle to fit the width (StatusItem does that).

    // Without a tray now, the item waits for one; the user hears if none comes.
    new ZRNoTrayNotice(item, clock(), m_environment.trayWait, item);

    if (!defaults()->boolValue(dontObserveStatusItemEffectiveAppearanceKey()).value_or(false))
        connect(item, &platform::ui::StatusItem::effectiveAppearanceChanged, this,
                &ZRHelperAppDelegate::statusItemEffectiveAppearanceDidChange);
    // The desktop's workspace switches reach activeSpaceDidChange() once the
    // platform reports them.
}

void ZRHelperAppDelegate::plugIntoSamplingLoop()
{
    ZRSamplingLoop& samplingLoop = loop();
    samplingLoop.setPresenter(this);
    samplingLoop.setInfoExtractor(this);
    samplingLoop.setCallDetector(&RunningCallDetector::sharedInstance());
    samplingLoop.setShouldTrack(true);
    ZelmorUI::StatusItemInfoProvider::sharedInstance().setPresenter(this);
    updateStatusItemTransparency();
    updateStatusItemProperties();
}

void ZRHelperAppDelegate::watchBundle()
{
    const QString folder = bundlePath();
    m_bundleWatcher = new QFileSystemWatcher(this);
    if (!m_bundleWatcher->addPath(folder)) {
        qCWarning(lcZelmor) << "Cannot watch" << folder << "for updates";
        return;
    }
    // A version file rewritten in place changes no entry of the folder.
    const QString versionFile = folder + QLatin1Char('/') + ZRHelperBundle::versionFileName();
    if (QFileInfo::exists(versionFile)) m_bundleWatcher->addPath(versionFile);
    const auto changed = [this, versionFile](const QString& path) {
        // A replaced file loses its watch; watch the new one.
        if (QFileInfo::exists(versionFile) && !m_bundleWatcher->files().contains(versionFile))
            m_bundleWatcher->addPath(versionFile);
        // This watcher reports no event flags.
        updateDetected(path, 0);
    };
    connect(m_bundleWatcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(m_bundleWatcher, &QFileSystemWatcher::fileChanged, this, changed);
}

void ZRHelperAppDelegate::observeNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        ZelmorUI::OngoingTaskActivityManager::startTaskRequestedNotification(), nullptr,
        platform::DispatchQueue::main(), [this](const platform::Notification&) { startTask(nullptr); }, this);
    center.addObserver(
        ZelmorUI::HelperHelper::FullStateReloadNotification(), nullptr, platform::DispatchQueue::main(),
        [this](const platform::Notification&) { updateStartTaskShortcut(); }, this);
}

void ZRHelperAppDelegate::prepareStoreAtStartup()
{
    const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    if (!wrapper) return;
    // The tracker writes the running time entry; its manager sits on the writer.
    if (!wrapper->activityWriter()) {
        auto writer = std::make_shared<ZelmorUI::ActivityWriter>();
        writer->setOngoingTaskActivityManager(std::make_shared<ZelmorUI::OngoingTaskActivityManager>());
        wrapper->setActivityWriter(std::move(writer));
    }
    // The timer items of the status menu and the start-timer shortcut open this.
    if (const auto manager = wrapper->activityWriter()->ongoingTaskActivityManager();
        manager && !manager->editor())
        manager->setEditor(ZelmorUI::TaskActivityEditor::makeDialogEditor());
    generateAllSampleDataIfNeeded(*wrapper);
    setupPostSyncUpdater(*wrapper);
}

void ZRHelperAppDelegate::installStoreErrorPresenter()
{
    if (m_storeErrorPresenter) return;
    m_storeErrorPresenter = std::make_shared<ZRStoreErrorPresenter>();
    connect(m_storeErrorPresenter.get(), &ZRStoreErrorPresenter::failingChanged, this, [this](bool failing) {
        // A store that opens again later still needs the tracker's writer.
        if (!failing) prepareStoreAtStartup();
        updateStatusItemProperties();
    });
    ZelmorDatabase::ErrorLogger::sharedInstance().setPresenter(m_storeErrorPresenter);
}

void ZRHelperAppDelegate::scheduleTimers()
{
    double initialSyncDelay = defaults()->doubleValue(initialSyncDelayKey()).value_or(0);
    if (!(initialSyncDelay > 0) || !std::isfinite(initialSyncDelay))
        initialSyncDelay = defaultInitialSyncDelay;
    initialSyncDelay += QRandomGenerator::global()->generateDouble();

    const auto background = platform::DispatchQueue::global(platform::QualityOfService::Utility);
    background.asyncAfter(milliseconds(initialSyncDelay), [] {
        if (const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance())
            wrapper->syncManager().dispatchSyncRequestWithDelay(0.1);
    });
    background.asyncAfter(backupDelay, [] {
        if (const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance())
            wrapper->createAutomaticBackup();
    });
    std::weak_ptr<Lifetime> weak = m_lifetime;
    platform::DispatchQueue::main().asyncAfter(accessibilityCheckDelay, [weak] {
        const auto alive = weak.lock();
        if (!alive || !alive->delegate) return;
        ZelmorUI::HelperHelper::sharedInstance().checkForAccessibilitySuccessWithAccessibilityStatsProvider(
            alive->delegate->accessibilityStatsProvider());
    });
}

void ZRHelperAppDelegate::applicationDidFinishLaunching(platform::ui::Application&)
{
    // URLs and the pause and resume commands arrive on the tracker's bus name.
    m_busService = new ZRSessionBusService(this);
    m_busService->registerOnSessionBus();
}

// MARK: - Termination

TerminateReply ZRHelperAppDelegate::applicationShouldTerminate(platform::ui::Application&)
{
    switch (m_flushState) {
    case FlushState::flushed:
        return TerminateReply::now;
    case FlushState::preparing:
    case FlushState::flushing:
        // An update relaunch prepared already; its flush answers this request.
        return TerminateReply::later;
    case FlushState::idle:
        break;
    }
    prepareTermination();
    return m_flushState == FlushState::flushing ? TerminateReply::later : TerminateReply::now;
}

void ZRHelperAppDelegate::prepareTermination()
{
    if (m_flushState != FlushState::idle) return;
    if (m_statusItem) platform::ui::StatusBar::systemStatusBar().removeStatusItem(m_statusItem);
    m_statusItem = nullptr;

    m_flushState = FlushState::preparing;
    m_flushFinishedWhilePreparing = false;
    platform::NotificationCenter::defaultCenter().addObserver(
        ZelmorUI::ActivityWriter::flushAndSyncFinishedNotification, nullptr, platform::DispatchQueue::main(),
        [this](const platform::Notification&) {
            if (m_flushState == FlushState::preparing)
                m_flushFinishedWhilePreparing = true;
            else
                finishFlushWait();
        },
        this);

    if (!loop().prepareForShutdown() || m_flushFinishedWhilePreparing) {
        m_flushState = FlushState::flushed;
        return;
    }
    m_flushState = FlushState::flushing;
    // The first of flush-finished and the time-out answers; the other finds nothing to do.
    std::weak_ptr<Lifetime> weak = m_lifetime;
    platform::DispatchQueue::main().asyncAfter(m_environment.terminationFlushTimeout, [weak] {
        const auto alive = weak.lock();
        if (!alive || !alive->delegate) return;
        if (alive->delegate->m_flushState == FlushState::flushing)
            qCWarning(lcZelmor) << "The final flush did not finish in time; quitting anyway";
        alive->delegate->finishFlushWait();
    });
}

void ZRHelperAppDelegate::finishFlushWait()
{
    if (m_flushState != FlushState::flushing) return;
    m_flushState = FlushState::flushed;
    if (platform::ui::Application* application = platform::ui::Application::shared())
        application->replyToApplicationShouldTerminate(true);
}

void ZRHelperAppDelegate::applicationMustTerminateAtOnce(platform::ui::Application&)
{
    if (m_flushState == FlushState::flushed) return;
    m_flushState = FlushState::flushed;
    if (!loop().flushSynchronously(m_environment.terminationFlushTimeout))
        qCWarning(lcZelmor) << "The final flush did not finish in time; quitting anyway";
}

void ZRHelperAppDelegate::applicationWillTerminate(platform::ui::Application&)
{
    RunningCallDetector::withdrawCallEndedNotifications();
    ZelmorUI::DatabaseWrapper::setSharedInstance(nullptr);
}

// MARK: - Sampling loop

QSet<QString> ZRHelperAppDelegate::noAccessibilityApplicationBundleIdentifiers()
{
    return ZRInfoExtractor::noAccessibilityApplicationBundleIdentifiers();
}

std::shared_ptr<ZRActivity> ZRHelperAppDelegate::getCurrentActivity()
{
    return ZRInfoExtractor::currentActivity();
}

void ZRHelperAppDelegate::callInfoExtractorFor(ZRActivity& activity)
{
    ZRInfoExtractor::callInfoExtractorForActivity(activity);
}

ZelmorUI::InfoLoggerAccessibilityStatsProvider* ZRHelperAppDelegate::accessibilityStatsProvider()
{
    return &ZRInfoExtractor::accessibilityStatsProvider();
}

// MARK: - Status item

void ZRHelperAppDelegate::updateStatusItemTransparency()
{
    if (!m_statusItem) return;
    const bool active = loop().appearsActive();
    m_statusItem->setAppearsDisabled(!active);
    // Greyed says "not recording"; the badge says whether the user paused or is away.
    using Badge = platform::ui::StatusItem::Badge;
    m_statusItem->setBadge(!loop().shouldTrack() ? Badge::paused : active ? Badge::none : Badge::idle);
}

void ZRHelperAppDelegate::updateStatusItemProperties()
{
    ZelmorUI::StatusItemInfoProvider::sharedInstance().updateStatusItem(
        m_statusItem, m_productivityScoreMenuItem, m_taskStatusMenuItem);
    if (m_statusItem && m_storeErrorPresenter && m_storeErrorPresenter->isFailing()) {
        m_statusItem->setTitle(m_storeErrorPresenter->decoratedTitle(m_statusItem->title()));
        m_statusItem->setToolTip(m_storeErrorPresenter->decoratedToolTip(m_statusItem->toolTip()));
    }
    updateStatusItemVisibility();
}

void ZRHelperAppDelegate::updateStatusItemVisibility()
{
    if (!m_statusItem) return;
    const bool visible = ZelmorLegacy::HelperPreferences::sharedInstance().statusItemVisible();
    if (m_statusItem->isVisible() != visible) m_statusItem->setVisible(visible);
}

void ZRHelperAppDelegate::updateSyncStatusItemWithTitle(const std::optional<QString>& title)
{
    if (!m_syncStatusMenuItem) return;
    if (defaults()->boolValue(shouldShowSyncStatusItemKey()).value_or(false)) {
        m_syncStatusMenuItem->setHidden(!title.has_value());
        m_syncStatusMenuItem->setTitle(title.value_or(QString()));
    } else {
        m_syncStatusMenuItem->setHidden(true);
        m_syncStatusMenuItem->setTitle(QString());
    }
}

void ZRHelperAppDelegate::activeSpaceDidChange()
{
    if (m_environment.dispatchStatusUpdateRequest)
        m_environment.dispatchStatusUpdateRequest();
    else
        ZelmorUI::StatusItemInfoProvider::sharedInstance().dispatchStatusUpdateRequest();
}

void ZRHelperAppDelegate::statusItemEffectiveAppearanceDidChange()
{
    const QDateTime now = clock().now();
    if (m_lastEffectiveAppearanceChangeDispatched &&
        m_lastEffectiveAppearanceChangeDispatched->msecsTo(now) <=
            std::chrono::milliseconds(appearanceChangeThrottle).count())
        return;
    activeSpaceDidChange();
    m_lastEffectiveAppearanceChangeDispatched = now;
}

void ZRHelperAppDelegate::menuWillOpen(platform::ui::Menu& menu)
{
    ZelmorUI::StatusItemInfoProvider::sharedInstance().setStatusItemHighlighted(true);
    loop().statusItemClicked();
    updateStatusItemProperties();
    ZelmorUI::TaskActivityQuickStartProvider::sharedInstance().insertQuickStartMenuItemsInto(menu);
    if (platform::ui::KeyboardState::isOptionKeyDown()) startMainApplication(nullptr);
}

void ZRHelperAppDelegate::menuDidClose(platform::ui::Menu&)
{
    ZelmorUI::StatusItemInfoProvider::sharedInstance().setStatusItemHighlighted(false);
    updateStatusItemProperties();
}

bool ZRHelperAppDelegate::validateMenuItem(MenuItem& item)
{
    const QString action = item.action();
    const auto& helperPreferences = ZelmorLegacy::HelperPreferences::sharedInstance();

    if (action == QLatin1String("toggleAutomaticLaunch:")) {
        item.setState(ZelmorLegacy::ZRStartupManager::shouldStartAtLogin() ? MenuItem::State::on
                                                                           : MenuItem::State::off);
        return true;
    }
    if (action == QLatin1String("toggleAskAfterIdle:")) {
        item.setState(helperPreferences.shouldAskForTaskAfterIdle() ? MenuItem::State::on
                                                                    : MenuItem::State::off);
        return helperPreferences.shouldSuspendTrackingUponIdle();
    }
    if (action == QLatin1String("toggleTracking:")) {
        item.setTitle(loop().shouldTrack()
                          ? localized("Pause until Tomorrow", "Status menu: pauses tracking until tomorrow.")
                          : localized("Resume App Tracking", "Status menu: resumes paused tracking."));
        return true;
    }
    if (action == QLatin1String("pauseTrackingForContainer:")) {
        const QDateTime now = clock().now();
        if (!loop().shouldTrack() && m_resumeTrackingTimer && m_resumeTrackingTimer->isValid() &&
            m_resumeTrackingTimer->fireDate() > now) {
            const double remaining = double(now.msecsTo(m_resumeTrackingTimer->fireDate())) / 1000.0;
            item.setTitle(localized("Paused for the next %@",
                                    "Status menu: tracking is paused; %@ is the remaining time (\"1h 5m\").")
                              .replace(QStringLiteral("%@"),
                                       ZelmorLegacy::ZRDurationToStringFormatter::shortStringForDuration(
                                           remaining, 2, false)));
        } else {
            item.setTitle(
                localized("Pause App Tracking for…", "Status menu: holds the submenu of pause durations."));
        }
        return true;
    }
    if (action == QLatin1String("totalTimeSpentToday:") || action == QLatin1String("showCurrentTaskInfo:"))
        return false;
    if (action == QLatin1String("syncStatus:")) {
        if (defaults()->boolValue(shouldShowSyncStatusItemKey()).value_or(false)) {
            if (item.title() == localized("Sync Status",
                                          "Status menu: information item about synchronisation; exact "
                                          "text is matched."))
                item.setTitle(localized("Determining Sync Status…",
                                        "Status menu: the sync status is being determined."));
            ZelmorUI::StatusItemInfoProvider::sharedInstance().prepareSyncStatusMenuItem();
        } else {
            item.setHidden(true);
        }
        return false;
    }
    if (action == QLatin1String("editRunningOrLatestTask:")) {
        if (const auto manager = ongoingTaskActivityManager())
            manager->updateEditRunningOrLatestTaskMenuItem(item);
        return true;
    }
    if (action == QLatin1String("startTask:")) {
        if (hasRunningTimer()) {
            item.setTitle(
                localized("Switch Timer…", "Status menu: stops the running timer and starts another."));
            item.setKeyEquivalent(std::optional<platform::ui::Shortcut>());
        } else {
            item.setTitle(localized("Start Timer…", "Status menu: opens the editor that starts a timer."));
            item.setKeyEquivalent(startTaskShortcut());
        }
        return true;
    }
    if (action == QLatin1String("stopTask:")) {
        const bool running = hasRunningTimer();
        item.setKeyEquivalent(running ? startTaskShortcut() : std::nullopt);
        item.setHidden(!running);
        return true;
    }
    return true;
}

// MARK: - Tracking switches

void ZRHelperAppDelegate::setShouldTrack(bool shouldTrack)
{
    if (m_resumeTrackingTimer) {
        m_resumeTrackingTimer->invalidate();
        m_resumeTrackingTimer->deleteLater();
        m_resumeTrackingTimer = nullptr;
    }
    loop().setShouldTrack(shouldTrack);
    updateStatusItemTransparency();
}

void ZRHelperAppDelegate::pauseTrackingForTime(double seconds)
{
    setShouldTrack(false);
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const QDateTime now = clock().now();
    const double milliseconds = std::round(seconds * 1000);
    // A pause longer than a date can reach has no end of its own (the cast below
    // would wrap it into the past and resume at once).
    if (milliseconds >= double(std::numeric_limits<qint64>::max() - now.toMSecsSinceEpoch())) return;
    const QDateTime fireDate = now.addMSecs(qint64(milliseconds));
    m_resumeTrackingTimer = new platform::WallClockTimer(
        fireDate, [this] { resumeTracking(); }, &clock(), this);
}

void ZRHelperAppDelegate::resumeTracking()
{
    setShouldTrack(true);
}

// MARK: - Actions

void ZRHelperAppDelegate::toggleAutomaticLaunch(QObject*)
{
    ZelmorLegacy::ZRStartupManager::setShouldStartAtLogin(
        !ZelmorLegacy::ZRStartupManager::shouldStartAtLogin());
}

void ZRHelperAppDelegate::toggleAskAfterIdle(QObject*)
{
    auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
    preferences.setShouldAskForTaskAfterIdle(!preferences.shouldAskForTaskAfterIdle());
}

void ZRHelperAppDelegate::toggleTracking(QObject*)
{
    if (!loop().shouldTrack())
        setShouldTrack(true);
    else
        pauseTrackingForTime(ZelmorUI::HelperHelper::secondsUntilTomorrow());
}

void ZRHelperAppDelegate::pauseTrackingFor(QObject* sender)
{
    const auto* item = qobject_cast<const MenuItem*>(sender);
    pauseTrackingForTime(item ? double(item->tag()) : 0);
}

void ZRHelperAppDelegate::startTask(QObject*)
{
    updateStatusItemVisibility();
    if (const auto manager = ongoingTaskActivityManager()) manager->showEditorToStartTaskActivity();
}

void ZRHelperAppDelegate::stopTask(QObject*)
{
    if (const auto manager = ongoingTaskActivityManager())
        manager->stopRunningActivityWithShowNotification(true, false);
}

void ZRHelperAppDelegate::editRunningOrLatestTask(QObject*)
{
    if (const auto manager = ongoingTaskActivityManager()) manager->editRunningOrLatestTask();
}

void ZRHelperAppDelegate::startMainApplication(QObject*)
{
    const QString identifier = ZelmorLegacy::ZRHelper::mainAppBundleIdentifierForLaunching();
    const auto launch = m_environment.launchApplication
                            ? m_environment.launchApplication
                            : std::function<void(const QString&)>(launchApplicationBesideTracker);
    // Asynchronously: the menu that asked closes first.
    QTimer::singleShot(0, this, [launch, identifier] { launch(identifier); });
}

void ZRHelperAppDelegate::askToQuit(QObject*)
{
    const auto quit = [this] {
        logQuitEvent();
        if (platform::ui::Application* application = platform::ui::Application::shared())
            application->terminate();
    };
    if (defaults()->boolValue(shouldQuitHelperFromMenuItemKey()).value_or(false)) {
        quit();
        return;
    }

    Alert alert;
    alert.alertStyle = Alert::Style::warning;
    alert.messageText = localized("Do you really wish to quit the Zelmor tracker app?",
                                  "Message of the alert shown before the tracker app quits.");
    alert.informativeText =
        localized("Zelmor can only track your activities while the tracker app is running.",
                  "Informative text of the alerts about starting at login and quitting.");
    alert.addButton(localized("Keep Tracking", "Button of the quit alert: the tracker app keeps running."));
    alert.addButton(localized("Quit Zelmor Tracker", "Button of the quit alert: the tracker app quits."));
    alert.showsSuppressionButton = true;
    alert.suppressionButtonChecked = true;
    const int response = alert.runModal();
    if (alert.suppressionButtonChecked) defaults()->setBool(shouldQuitHelperFromMenuItemKey(), true);
    if (response != Alert::firstButtonReturn) quit();
}

void ZRHelperAppDelegate::logQuitEvent()
{
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("ZRHelperAppDelegate.quitManually"));
    QVariantList quits = defaults()->arrayValue(lastManualQuitsKey()).value_or(QVariantList());
    quits.prepend(clock().now());
    if (quits.size() > maximumNumberOfManualQuits) quits.removeLast();
    // A set writes the file at once.
    defaults()->set(lastManualQuitsKey(), quits);
}

void ZRHelperAppDelegate::relaunch(QObject*)
{
    relaunchWithDelay(15, {{QStringLiteral("reason"), QStringLiteral("IBAction")}});
}

void ZRHelperAppDelegate::updateStartTaskShortcut()
{
    auto& shared = platform::ui::ShortcutBinder::shared();
    const auto suite = ZelmorLegacy::HelperPreferences::sharedInstance().userDefaults();
    if (suite && shared.userDefaults() != suite) shared.setUserDefaults(suite);
    shared.setValueTransformer(ZelmorUI::FakeShortcutTransformer::sharedInstance().valueTransformer());
    if (!m_editTaskShortcutBinder) {
        m_editTaskShortcutBinder = std::make_unique<platform::ui::ShortcutBinder>();
        if (suite) m_editTaskShortcutBinder->setUserDefaults(suite);
        m_editTaskShortcutBinder->setValueTransformer(
            ZelmorUI::FakeShortcutWithExtraShiftTransformer::sharedInstance().valueTransformer());
    }
    const QString key = ZelmorLegacy::HelperPreferences::startTaskShortcutKey();
    shared.bindShortcut(key, [this] {
        if (hasRunningTimer())
            stopTask(nullptr);
        else
            startTask(nullptr);
    });
    m_editTaskShortcutBinder->bindShortcut(key, [this] { editRunningOrLatestTask(nullptr); });
}

// MARK: - Relaunch and update watch

bool ZRHelperAppDelegate::launcherIsUsable()
{
    const QString launcher = bundlePath() + QLatin1Char('/') + ZRHelperBundle::launcherName();
    const QFileInfo info(launcher);
    if (info.isFile() && info.isExecutable()) return true;
    // Ending now would leave the user without a tracker until the next login.
    qCWarning(lcZelmor).noquote()
        << QStringLiteral("Cannot relaunch: %1 is missing or not executable; the tracker keeps running")
               .arg(launcher);
    // One update comes as several events; the user hears of it once.
    if (m_launcherProblemNotified.exchange(true)) return false;
    ZelmorDatabase::UserNotification notification;
    notification.title =
        localized("Zelmor Tracker cannot restart itself",
                  "Title of the notification when the tracker's restart program is missing.");
    notification.body = localized("%1 is missing or cannot be run, so the tracker keeps running as it is. "
                                  "Reinstalling Zelmor puts it back.",
                                  "Body of the notification when the tracker's restart program is missing; "
                                  "%1 is its path.")
                            .arg(QDir::toNativeSeparators(launcher));
    ZelmorDatabase::UserNotificationCenter::sharedInstance().deliver(notification, false);
    return false;
}

void ZRHelperAppDelegate::relaunchWithDelay(double delay, const QVariantMap& attributes)
{
    if (defaults()->boolValue(suppressAllAppRelaunchesKey()).value_or(false)) {
        qCInfo(lcZelmor) << "App relaunch suppressed by preferences";
        return;
    }
    if (!launcherIsUsable()) return;
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("ZRHelperAppDelegate.relaunchRequested"),
                                             attributes);
    defaults()->set(lastSelfRelaunchAtKey(), clock().now());

    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QStringList arguments{QStringLiteral("-c"), relaunchCommand(delay), QString(), pid, pid,
                                bundlePath()};
    const ShellOutcome outcome =
        m_environment.runShell ? m_environment.runShell(arguments) : runShell(arguments);

    if (!outcome.started || outcome.exitStatus != 0) {
        relaunchFailed(attributes, outcome);
        return;
    }
    // The terminate signal is on its way: the event loop carries out the orderly
    // termination. Should the process still run after that had every chance, the
    // relaunch failed.
    std::weak_ptr<Lifetime> weak = m_lifetime;
    const auto grace = m_environment.terminationFlushTimeout + m_environment.relaunchGracePeriod;
    platform::DispatchQueue::main().asyncAfter(grace, [weak, attributes, outcome] {
        const auto alive = weak.lock();
        if (alive && alive->delegate) alive->delegate->relaunchFailed(attributes, outcome);
    });
}

void ZRHelperAppDelegate::relaunchFailed(const QVariantMap& attributes, const ShellOutcome& outcome)
{
    QVariantMap details = attributes;
    details.insert(QStringLiteral("launchResult"), outcome.started);
    if (!outcome.error.isEmpty()) details.insert(QStringLiteral("error"), outcome.error);
    details.insert(QStringLiteral("runningAppCount"),
                   qint64(ZelmorLegacy::ZRHelper::runningHelpers().size()));
    if (outcome.exitStatus != 0) details.insert(QStringLiteral("terminationStatus"), outcome.exitStatus);
    if (!outcome.standardError.isEmpty())
        details.insert(QStringLiteral("stderr"), QString::fromUtf8(outcome.standardError));
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("ZRHelperAppDelegate.relaunchFailed"), details);
    qCCritical(lcZelmor).noquote()
        << QStringLiteral("*** ERROR: %1 should have been terminated, but we are still running")
               .arg(bundlePath());
    // A non-zero status; the shell's job, if it started, opens the tracker again.
    exitProcess(1);
}

void ZRHelperAppDelegate::updateDetected(const QString& eventPath, quint32 eventFlags)
{
    qCInfo(lcZelmor) << "Update detected - initiating relaunch...";
    if (defaults()->boolValue(suppressUpdateAppRelaunchesKey()).value_or(false)) {
        qCInfo(lcZelmor) << "Update relaunch suppressed by preferences";
        return;
    }

    const std::optional<QString> newAppBuild = ZRHelperBundle::readBuildVersion(bundlePath());
    const bool equal = m_currentAppBuild && newAppBuild && *m_currentAppBuild == *newAppBuild;
    const QString nil = QStringLiteral("(nil)");
    const QVariantMap attributes{
        {QStringLiteral("reason"), QStringLiteral("pathWatcherTriggered")},
        {QStringLiteral("eventPath"), eventPath},
        {QStringLiteral("eventFlag"), eventFlags},
        {QStringLiteral("currentAppBuild"), m_currentAppBuild.value_or(nil)},
        {QStringLiteral("newAppBuild"), newAppBuild.value_or(nil)},
        {QStringLiteral("oldAndNewBuildAreEqual"), equal},
    };
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("ZRHelperAppDelegate.relaunchForUpdate"),
                                             attributes);

    if (equal) {
        qCInfo(lcZelmor).noquote()
            << QStringLiteral("Old and new build are equal (%1); skipping relaunch").arg(*newAppBuild);
        return;
    }
    // Preparing the termination when the relaunch will not happen would leave a
    // tracker without status item and without tracking.
    if (defaults()->boolValue(suppressAllAppRelaunchesKey()).value_or(false)) {
        qCInfo(lcZelmor) << "App relaunch suppressed by preferences";
        return;
    }
    // One update arrives as several events; a second relaunch would start the
    // tracker twice once this one has ended.
    if (m_updateRelaunchDispatched) {
        qCInfo(lcZelmor) << "Relaunch for an update already under way";
        return;
    }
    // The relaunch would find no launcher after the termination was prepared.
    if (!launcherIsUsable()) return;
    m_updateRelaunchDispatched = true;
    prepareTermination();
    std::weak_ptr<Lifetime> weak = m_lifetime;
    platform::DispatchQueue::global().async([weak, attributes] {
        const auto alive = weak.lock();
        if (!alive) return;
        std::lock_guard lock(alive->mutex);
        if (alive->delegate) alive->delegate->relaunchWithDelay(15, attributes);
    });
}
