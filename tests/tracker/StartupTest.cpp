#include "platform/foundation/VirtualDelays.h"
#include "tests/tracker/TrackerTestSupport.h"

#include "tracker/ZRCommandLineCheck.h"
#include "tracker/ZRLaunchArguments.h"
#include "tracker/calls/RunningCallDetector.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/ZRStartupManager.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/StatusItemInfoProvider.h"
#include "platform/ui/StatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace tracker_test;
using Mode = ZRLaunchArguments::Mode;
using platform::ui::ScriptedAlertPresenter;

TEST(ZRLaunchArguments, FirstArgumentDecidesAndDumpsNeedTheirOperand)
{
    const QString program = QStringLiteral("/opt/zelmor/ZelmorHelper");
    struct Case {
        QStringList arguments;
        Mode mode;
        QString operand;
    };
    const Case cases[] = {
        {{}, Mode::normalStart, {}},
        {{"--fromCrashRecovery"}, Mode::fromCrashRecovery, {}},
        {{"--dumpPMAssertions"}, Mode::dumpPMAssertions, {}},
        {{"--dumpApplicationWindows"}, Mode::normalStart, {}},
        {{"--dumpApplicationWindows", "org.mozilla.firefox"},
         Mode::dumpApplicationWindows,
         "org.mozilla.firefox"},
        {{"--dumpApplicationIcon"}, Mode::normalStart, {}},
        {{"--dumpApplicationIcon", "org.gnome.Nautilus"}, Mode::dumpApplicationIcon, "org.gnome.Nautilus"},
        // Only the first argument decides.
        {{"--verbose", "--dumpPMAssertions"}, Mode::normalStart, {}},
        {{"--dumpapplicationicon", "x"}, Mode::normalStart, {}},
    };
    for (const Case& c : cases) {
        const auto decision = ZRLaunchArguments::decide(QStringList{program} + c.arguments);
        EXPECT_EQ(decision.mode, c.mode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(decision.operand, c.operand) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(TrackerTest, DumpArgumentsRunTheirDumpAndExit)
{
    QStringList dumped;
    ZRLaunchArguments::registerDumpHandler(ZRLaunchArguments::dumpApplicationIconArgument(),
                                           [&](const QString& operand) {
                                               dumped << "icon:" + operand;
                                               return 0;
                                           });
    ZRLaunchArguments::registerDumpHandler(ZRLaunchArguments::dumpApplicationWindowsArgument(),
                                           [&](const QString& operand) {
                                               dumped << "windows:" + operand;
                                               return 3;
                                           });

    start({"--dumpApplicationIcon", "org.gnome.Nautilus"});
    EXPECT_EQ(dumped, QStringList{"icon:org.gnome.Nautilus"});
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_TRUE(sleeps.isEmpty());
    EXPECT_EQ(delegate->statusItem(), nullptr) << "start-up ends after a dump";
    EXPECT_TRUE(logContains("Dump finished; exiting."));

    exits.clear();
    start({"--dumpApplicationWindows", "org.mozilla.firefox"});
    EXPECT_EQ(dumped.last(), "windows:org.mozilla.firefox");
    EXPECT_EQ(sleeps, QList<double>{3});
    EXPECT_EQ(exits, QList<int>{3}) << "the dump's own status";

    // Without its operand the window dump starts the tracker normally.
    exits.clear();
    dumped.clear();
    start({"--dumpApplicationWindows"});
    EXPECT_TRUE(dumped.isEmpty());
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_NE(delegate->statusItem(), nullptr);
}

TEST_F(TrackerTest, DumpArgumentInAnotherPlaceStartsNormally)
{
    start({"--verbose", "--dumpPMAssertions"});
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_NE(delegate->statusItem(), nullptr);
}

TEST_F(TrackerTest, CrashRecoveryLogsWaitsAMinuteAndStarts)
{
    start({"--fromCrashRecovery"});
    EXPECT_EQ(events.named("ZRHelperAppDelegate.awakeFromNib.fromCrashRecovery").size(), 1);
    EXPECT_TRUE(
        events.named("ZRHelperAppDelegate.awakeFromNib.fromCrashRecovery").first().attributes.isEmpty());
    EXPECT_EQ(sleeps, QList<double>{60});
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_NE(delegate->statusItem(), nullptr);
}

TEST(ZRCommandLineCheck, ProgramPathAsStartedThenTheArguments)
{
    using Check = ZRCommandLineCheck;
    EXPECT_EQ(
        Check::commandLineFromArgumentArea(QByteArray("ZelmorHelper\0--x\0", 17), "/usr/bin/ZelmorHelper"),
        "/usr/bin/ZelmorHelper --x");
    EXPECT_EQ(Check::commandLineFromArgumentArea(QByteArray("./ZelmorHelper\0", 15)), "./ZelmorHelper");
    EXPECT_EQ(Check::commandLineFromArgumentArea(QByteArray()), std::nullopt);
    EXPECT_EQ(Check::commandLineFromArgumentArea(QByteArray("\0", 1)), std::nullopt);
    EXPECT_TRUE(Check::isAcceptable("/opt/Zelmor Tracker/ZelmorHelper --fromCrashRecovery"));
    EXPECT_FALSE(Check::isAcceptable("./ZelmorHelper"));
    EXPECT_FALSE(Check::isAcceptable("ZelmorHelper /abs"));

    // This very test program was started by its absolute path.
    const auto current = Check::currentCommandLine();
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->startsWith(QCoreApplication::applicationFilePath())) << current->toStdString();
}

TEST_F(TrackerTest, RelativeCommandLineExitsBeforeAnythingElse)
{
    commandLine = QStringLiteral("ZelmorHelper --fromCrashRecovery");
    start();
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_EQ(delegate->statusItem(), nullptr);
    EXPECT_TRUE(logContains(
        "Command line 'ZelmorHelper --fromCrashRecovery' does not begin with a slash, exiting..."));

    // An unreadable command line skips the check.
    exits.clear();
    commandLine.reset();
    start();
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_NE(delegate->statusItem(), nullptr);
}

// The real check, in a process of its own started by a relative path.
ZELMOR_TEST_CHILD_MODE("start-tracker", [](const QStringList&) {
    platform::ui::Application application;
    tracker_test::FakeSamplingLoop loop;
    ZRHelperAppDelegate::Environment environment;
    environment.loop = &loop;
    ZRHelperAppDelegate delegate(environment);
    application.setDelegate(&delegate);
    delegate.awakeFromNib(QCoreApplication::arguments());
    return 42; // start-up went on
});

TEST(ZRHelperAppDelegateProcess, StartedByARelativePathExitsAtOnceWithStatusZero)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    QProcess process;
    process.setWorkingDirectory(program.absolutePath());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("./") + program.fileName(),
                  {QStringLiteral("--zelmor-child=start-tracker")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString output = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(
        output.contains(QStringLiteral("Command line './%1 --zelmor-child=start-tracker' does not begin "
                                       "with a slash, exiting...")
                            .arg(program.fileName())))
        << output.toStdString();
}

// MARK: - Alerts

TEST_F(TrackerTest, NoAlertsBeforeOnboardingHasCompleted)
{
    ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(false);
    start();
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
}

TEST_F(TrackerTest, LaunchAtLoginAlertFlows)
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setOnboardingHasCompleted(true);
    struct Case {
        int button;
        bool ticked;
        bool startsAtLogin;
    };
    const Case cases[] = {{0, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        ZelmorLegacy::ZRStartupManager::setShouldStartAtLogin(false);
        defaults().remove(ZRHelperAppDelegate::dontAskToLaunchAtLoginKey());
        alerts->clear();
        alerts->enqueue({c.button, c.ticked});
        start();

        ASSERT_EQ(alerts->shownAlerts().size(), 1);
        const platform::ui::Alert& alert = alerts->shownAlerts().first();
        EXPECT_EQ(alert.alertStyle, platform::ui::Alert::Style::warning);
        EXPECT_EQ(alert.messageText,
                  "Would you like to have the Zelmor tracker app launch automatically at login?");
        EXPECT_EQ(alert.informativeText,
                  "Zelmor can only track your activities while the tracker app is running.");
        EXPECT_EQ(alert.buttons, QStringList({"Launch at Login", "Don't start automatically"}));
        EXPECT_TRUE(alert.showsSuppressionButton);
        EXPECT_FALSE(alert.suppressionButtonChecked);

        EXPECT_EQ(ZelmorLegacy::ZRStartupManager::shouldStartAtLogin(), c.startsAtLogin);
        EXPECT_EQ(defaults().boolValue(ZRHelperAppDelegate::dontAskToLaunchAtLoginKey()),
                  c.ticked ? std::optional<bool>(true) : std::nullopt);
        EXPECT_NE(delegate->statusItem(), nullptr) << "start-up goes on";
    }

    // Ticked once: never asked again; a login item is not asked either.
    alerts->clear();
    start();
    ZelmorLegacy::ZRStartupManager::setShouldStartAtLogin(true);
    defaults().remove(ZRHelperAppDelegate::dontAskToLaunchAtLoginKey());
    start();
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
}

TEST_F(TrackerTest, AccessibilityAlertFlows)
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setOnboardingHasCompleted(true);
    ZelmorLegacy::ZRStartupManager::setShouldStartAtLogin(true);
    ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(false);

    alerts->enqueue({0, false});
    start();
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    const platform::ui::Alert alert = alerts->shownAlerts().first();
    EXPECT_EQ(alert.messageText,
              "To track your work, Zelmor needs permission to use your Mac’s Accessibility features.");
    EXPECT_EQ(alert.informativeText,
              "Would you like to launch System Settings so that you can enable \"Zelmor "
              "Tracker\" in the Accessibility list?");
    EXPECT_EQ(alert.buttons, QStringList({"Open System Settings", "Continue Anyway"}));
    EXPECT_TRUE(alert.showsSuppressionButton);
    EXPECT_EQ(accessibilityPaneOpenings, 1);
    EXPECT_FALSE(defaults().contains(ZRHelperAppDelegate::dontNotifyAboutDisabledAccessibilityAPIKey()));

    alerts->clear();
    alerts->enqueue({1, true});
    start();
    EXPECT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(accessibilityPaneOpenings, 1);
    EXPECT_EQ(defaults().boolValue(ZRHelperAppDelegate::dontNotifyAboutDisabledAccessibilityAPIKey()), true);
    EXPECT_NE(delegate->statusItem(), nullptr) << "the tracker runs without accessibility";

    alerts->clear();
    start();
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
}

// MARK: - Plugging in and timers

TEST_F(TrackerTest, StartUpPlugsIntoTheLoopAndTracks)
{
    loop.active = false;
    start();
    EXPECT_EQ(loop.presenter, delegate.get());
    EXPECT_EQ(loop.extractor, delegate.get());
    EXPECT_EQ(loop.callDetector, &RunningCallDetector::sharedInstance());
    EXPECT_TRUE(loop.tracking);
    EXPECT_EQ(ZelmorUI::StatusItemInfoProvider::sharedInstance().presenter(), delegate.get());
    ASSERT_NE(delegate->statusItem(), nullptr);
    EXPECT_TRUE(delegate->statusItem()->appearsDisabled());
    EXPECT_EQ(delegate->statusItem()->autosaveName(), "info.vantorex.ZelmorHelper.mainStatusItem");
    EXPECT_EQ(delegate->statusItem()->menu(), delegate->statusMenu());
    EXPECT_EQ(delegate->statusMenu()->delegate(), delegate.get());
    EXPECT_EQ(delegate->currentAppBuild(), "100");
    EXPECT_TRUE(delegate->bundleWatcher()->directories().contains(bundle.path()));

    // The store got its writer with the running-entry manager and the integrations hook.
    const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(wrapper->activityWriter());
    EXPECT_TRUE(wrapper->activityWriter()->ongoingTaskActivityManager());
    EXPECT_TRUE(wrapper->activityWriter()->postSyncUpdater());

    loop.active = true;
    delegate->updateStatusItemTransparency();
    EXPECT_FALSE(delegate->statusItem()->appearsDisabled());
}

TEST_F(TrackerTest, InitialSyncIsAskedAfterTheConfiguredDelay)
{
    using namespace std::chrono_literals;
    platform::VirtualDelays delays;
    defaults().setDouble(ZRHelperAppDelegate::initialSyncDelayKey(), 2.5);
    const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    start();
    // The configured delay plus up to one second of spread.
    EXPECT_EQ(delays.advance(2499ms), 0u);
    EXPECT_EQ(wrapper->syncManager().syncRequestCount(), 0);
    EXPECT_EQ(delays.advance(1001ms), 1u);
    ASSERT_TRUE(
        zelmor::test::waitUntil([&] { return wrapper->syncManager().syncRequestCount() > 0; }, 30000));
    EXPECT_EQ(wrapper->syncManager().syncRequestCount(), 1);
    EXPECT_EQ(wrapper->syncManager().lastRequestedDelay(), 0.1);
}
