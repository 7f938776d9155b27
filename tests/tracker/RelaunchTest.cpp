#include "tests/tracker/TrackerTestSupport.h"

#include "tracker/ZRPauseTrackingCommand.h"
#include "tracker/ZRResumeTrackingCommand.h"
#include "tracker/ZRSessionBusService.h"

#include "platform/notifications/InMemoryBackend.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/ui/StatusBar.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <cmath>
#include <csignal>
#include <limits>
#include <unistd.h>

using namespace tracker_test;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

const QVariantMap menuReason{{"reason", "IBAction"}};

class RelaunchTest : public TrackerTest {
protected:
    QString ownPid() const { return QString::number(QCoreApplication::applicationPid()); }
};

} // namespace

TEST_F(RelaunchTest, RelaunchHandsPidAndPathToTheShellOnlyAsArguments)
{
    start();
    EXPECT_TRUE(application.sendAction("relaunch:", nullptr, nullptr));
    ASSERT_EQ(shellRuns.size(), 1);
    const QStringList& arguments = shellRuns.first();
    EXPECT_EQ(arguments, QStringList({"-c", ZRHelperAppDelegate::relaunchCommand(15), "", ownPid(), ownPid(),
                                      bundle.path()}));
    EXPECT_EQ(arguments.at(1), "/bin/kill $1; (while /bin/kill -0 $2 >/dev/null 2>&1; do /bin/sleep 1; done; "
                               "/bin/sleep 15.000000; \"$3/ZelmorHelperLauncher\" \"$3\") &");
    EXPECT_FALSE(arguments.at(1).contains(ownPid()));
    EXPECT_FALSE(arguments.at(1).contains(bundle.path()));

    ASSERT_EQ(events.named("ZRHelperAppDelegate.relaunchRequested").size(), 1);
    EXPECT_EQ(events.named("ZRHelperAppDelegate.relaunchRequested").first().attributes, menuReason);
    EXPECT_EQ(defaults().dateValue(ZRHelperAppDelegate::lastSelfRelaunchAtKey()), clock.now());
    EXPECT_TRUE(exits.isEmpty()) << "the terminate signal ends the process, not the relaunch";
}

TEST_F(RelaunchTest, AShellThatDoesNotStartFailsTheRelaunch)
{
    shellOutcome = {false, QStringLiteral("No such file"), 0, {}};
    start();
    delegate->relaunch(nullptr);
    ASSERT_EQ(exits, QList<int>{1});
    const auto failed = events.named("ZRHelperAppDelegate.relaunchFailed");
    ASSERT_EQ(failed.size(), 1);
    const QVariantMap& attributes = failed.first().attributes;
    EXPECT_EQ(attributes.value("reason"), "IBAction");
    EXPECT_EQ(attributes.value("launchResult"), false);
    EXPECT_EQ(attributes.value("error"), "No such file");
    EXPECT_TRUE(attributes.contains("runningAppCount"));
    EXPECT_FALSE(attributes.contains("terminationStatus"));
    EXPECT_FALSE(attributes.contains("stderr"));
    EXPECT_TRUE(
        logContains(QStringLiteral("*** ERROR: %1 should have been terminated, but we are still running")
                        .arg(bundle.path())));
}

TEST_F(RelaunchTest, StillRunningAfterTheSignalHadItsChanceFailsTheRelaunch)
{
    shellOutcome = {true, {}, 2, QByteArray("sh: 1: oops\n")};
    start();
    delegate->relaunch(nullptr);
    ASSERT_EQ(exits, QList<int>{1}) << "a shell that failed: at once";
    const QVariantMap attributes = events.named("ZRHelperAppDelegate.relaunchFailed").first().attributes;
    EXPECT_EQ(attributes.value("launchResult"), true);
    EXPECT_EQ(attributes.value("terminationStatus"), 2);
    EXPECT_EQ(attributes.value("stderr"), "sh: 1: oops\n");

    // A shell that ran, but the process never ended.
    exits.clear();
    shellOutcome = {true, {}, 0, {}};
    flushTimeout = milliseconds(50);
    relaunchGrace = milliseconds(100);
    start();
    delegate->relaunch(nullptr);
    EXPECT_TRUE(exits.isEmpty());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !exits.isEmpty(); }, 3000));
    EXPECT_EQ(exits, QList<int>{1});
    EXPECT_EQ(events.named("ZRHelperAppDelegate.relaunchFailed").size(), 2);
}

TEST_F(RelaunchTest, SuppressedRelaunchesOnlyLog)
{
    defaults().setBool(ZRHelperAppDelegate::suppressAllAppRelaunchesKey(), true);
    defaults().setDouble(ZRHelperAppDelegate::relaunchIntervalKey(), 0.2);
    start();
    delegate->relaunch(nullptr);
    EXPECT_TRUE(logContains("App relaunch suppressed by preferences"));
    // The interval relaunch comes by and is suppressed too.
    zelmor::test::waitUntil([] { return false; }, 500);
    EXPECT_TRUE(shellRuns.isEmpty());
    EXPECT_TRUE(events.named("ZRHelperAppDelegate.relaunchRequested").isEmpty());
    EXPECT_FALSE(defaults().contains(ZRHelperAppDelegate::lastSelfRelaunchAtKey()));
    EXPECT_NE(delegate->statusItem(), nullptr);
}

TEST_F(RelaunchTest, IntervalRelaunchAfterTheConfiguredTime)
{
    defaults().setDouble(ZRHelperAppDelegate::relaunchIntervalKey(), 0.3);
    start();
    EXPECT_TRUE(shellRuns.isEmpty());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !shellRuns.isEmpty(); }, 3000));
    EXPECT_EQ(shellRuns.first().at(1), ZRHelperAppDelegate::relaunchCommand(5));
    EXPECT_EQ(events.named("ZRHelperAppDelegate.relaunchRequested").first().attributes,
              QVariantMap({{"reason", "ZRHelperAppDelegate_relaunchInterval"}}));
}

TEST_F(RelaunchTest, IntervalBeyondWhatTheTimersHoldNeverComes)
{
    for (double interval : {1e12, 1e300}) {
        defaults().setDouble(ZRHelperAppDelegate::relaunchIntervalKey(), interval);
        start();
        zelmor::test::waitUntil([] { return false; }, 200);
        EXPECT_TRUE(shellRuns.isEmpty()) << interval;
    }
}

// MARK: - Update watch

TEST_F(RelaunchTest, UnchangedBuildSkipsTheRelaunchAndKeepsTracking)
{
    start();
    delegate->updateDetected(bundle.path(), 0x1200);
    EXPECT_TRUE(logContains("Update detected - initiating relaunch..."));
    EXPECT_TRUE(logContains("Old and new build are equal (100); skipping relaunch"));
    const auto forUpdate = events.named("ZRHelperAppDelegate.relaunchForUpdate");
    ASSERT_EQ(forUpdate.size(), 1);
    EXPECT_EQ(forUpdate.first().attributes, QVariantMap({{"reason", "pathWatcherTriggered"},
                                                         {"eventPath", bundle.path()},
                                                         {"eventFlag", quint32(0x1200)},
                                                         {"currentAppBuild", "100"},
                                                         {"newAppBuild", "100"},
                                                         {"oldAndNewBuildAreEqual", true}}));
    EXPECT_NE(delegate->statusItem(), nullptr);
    EXPECT_EQ(loop.shutdownRequests, 0);
    EXPECT_TRUE(shellRuns.isEmpty());
}

TEST_F(RelaunchTest, TheWatcherReportsChangesInTheProgramsFolder)
{
    start();
    QFile other(bundle.filePath("ZelmorInfoExtractorService"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] { return !events.named("ZRHelperAppDelegate.relaunchForUpdate").isEmpty(); }, 5000));
    EXPECT_EQ(events.named("ZRHelperAppDelegate.relaunchForUpdate").first().attributes.value("eventPath"),
              bundle.path());
    EXPECT_NE(delegate->statusItem(), nullptr);

    // A version file rewritten in place is noticed as well, and relaunches.
    writeBuild("101");
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !shellRuns.isEmpty(); }, 5000));
    EXPECT_EQ(delegate->statusItem(), nullptr);
}

TEST_F(RelaunchTest, ChangedBuildPreparesTerminationThenRelaunches)
{
    loop.flushStarts = true;
    start();
    writeBuild("101");
    delegate->updateDetected(bundle.path(), 7);
    EXPECT_EQ(delegate->statusItem(), nullptr) << "the status item goes away";
    EXPECT_EQ(loop.shutdownRequests, 1) << "the final flush starts";
    const auto forUpdate = events.named("ZRHelperAppDelegate.relaunchForUpdate");
    ASSERT_EQ(forUpdate.size(), 1);
    EXPECT_EQ(forUpdate.first().attributes.value("oldAndNewBuildAreEqual"), false);
    EXPECT_EQ(forUpdate.first().attributes.value("newAppBuild"), "101");

    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !shellRuns.isEmpty(); }));
    EXPECT_EQ(shellRuns.first().at(1), ZRHelperAppDelegate::relaunchCommand(15));
    // The watcher may report the rewritten version file too; the relaunch asked
    // for by this event carries its attributes unchanged.
    const auto requestedWithTheseAttributes = [&] {
        for (const auto& event : events.named("ZRHelperAppDelegate.relaunchRequested"))
            if (event.attributes == forUpdate.first().attributes) return true;
        return false;
    };
    EXPECT_TRUE(zelmor::test::waitUntil(requestedWithTheseAttributes));

    // The terminate signal then finds the preparation done: no second flush.
    EXPECT_EQ(delegate->applicationShouldTerminate(application), platform::ui::TerminateReply::later);
    EXPECT_EQ(loop.shutdownRequests, 1);
}

TEST_F(RelaunchTest, WithoutARunnableLauncherTheTrackerSaysSoAndKeepsRunning)
{
    auto& center = platform::notifications::NotificationCenter::shared();
    const auto previousBackend = center.backend();
    auto notifications = std::make_shared<platform::notifications::InMemoryBackend>();
    center.setBackend(notifications);
    const QString launcher = bundle.filePath(ZRHelperBundle::launcherName());
    struct Case {
        const char* what;
        std::function<void()> breakLauncher;
    };
    const Case cases[] = {
        {"missing", [&] { QFile::remove(launcher); }},
        {"not executable", [&] { QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner); }},
        {"a folder",
         [&] {
             QFile::remove(launcher);
             QDir().mkpath(launcher);
         }},
    };
    for (const Case& c : cases) {
        loop.flushStarts = true;
        loop.shutdownRequests = 0;
        start();
        QDir(launcher).removeRecursively();
        QFile::remove(launcher);
        QFile file(launcher);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        c.breakLauncher();
        const int before = int(notifications->deliveries().size());

        delegate->relaunch(nullptr);
        writeBuild(QStringLiteral("200"));
        delegate->updateDetected(bundle.path(), 0);
        QCoreApplication::processEvents();

        EXPECT_TRUE(shellRuns.isEmpty()) << c.what;
        EXPECT_TRUE(exits.isEmpty()) << c.what;
        EXPECT_EQ(loop.shutdownRequests, 0) << c.what << ": the update keeps tracking";
        EXPECT_NE(delegate->statusItem(), nullptr) << c.what;
        ASSERT_EQ(int(notifications->deliveries().size()), before + 1) << c.what << ": told once";
        EXPECT_TRUE(notifications->deliveries().last().notification.body.contains(launcher)) << c.what;
        EXPECT_TRUE(
            logContains(QStringLiteral("Cannot relaunch: %1 is missing or not executable").arg(launcher)))
            << c.what;
        writeBuild(QStringLiteral("100"));
    }
    QDir(launcher).removeRecursively();
    center.setBackend(previousBackend);
}

TEST_F(RelaunchTest, SeveralEventsOfOneUpdateRelaunchOnce)
{
    loop.flushStarts = true;
    start();
    writeBuild("101");
    delegate->updateDetected(bundle.path(), 7);
    delegate->updateDetected(bundle.path(), 7);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !shellRuns.isEmpty(); }));
    // The watcher's own reports of the rewritten file come by as well.
    zelmor::test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(shellRuns.size(), 1);
    EXPECT_EQ(events.named("ZRHelperAppDelegate.relaunchRequested").size(), 1);
    EXPECT_GE(events.named("ZRHelperAppDelegate.relaunchForUpdate").size(), 2) << "each event is reported";
    EXPECT_TRUE(logContains("Relaunch for an update already under way"));
    EXPECT_EQ(loop.shutdownRequests, 1);
}

TEST_F(RelaunchTest, UnreadableVersionFileCountsAsADifferentBuild)
{
    start();
    QFile::remove(bundle.filePath(ZRHelperBundle::versionFileName()));
    delegate->updateDetected(bundle.path(), 0);
    const auto attributes = events.named("ZRHelperAppDelegate.relaunchForUpdate").first().attributes;
    EXPECT_EQ(attributes.value("newAppBuild"), "(nil)");
    EXPECT_EQ(attributes.value("oldAndNewBuildAreEqual"), false);
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return !shellRuns.isEmpty(); }));
}

TEST_F(RelaunchTest, UpdateRelaunchesCanBeSuppressed)
{
    defaults().setBool(ZRHelperAppDelegate::suppressUpdateAppRelaunchesKey(), true);
    start();
    writeBuild("101");
    delegate->updateDetected(bundle.path(), 0);
    EXPECT_TRUE(logContains("Update relaunch suppressed by preferences"));
    EXPECT_TRUE(events.named("ZRHelperAppDelegate.relaunchForUpdate").isEmpty());
    EXPECT_NE(delegate->statusItem(), nullptr);
    EXPECT_EQ(loop.shutdownRequests, 0);
}

TEST_F(RelaunchTest, WithAllRelaunchesSuppressedAnUpdateLeavesTheTrackerRunning)
{
    defaults().setBool(ZRHelperAppDelegate::suppressAllAppRelaunchesKey(), true);
    start();
    writeBuild("101");
    delegate->updateDetected(bundle.path(), 0);
    EXPECT_EQ(events.named("ZRHelperAppDelegate.relaunchForUpdate").size(), 1);
    EXPECT_TRUE(logContains("App relaunch suppressed by preferences"));
    EXPECT_NE(delegate->statusItem(), nullptr);
    EXPECT_EQ(loop.shutdownRequests, 0);
    EXPECT_TRUE(loop.tracking);
    zelmor::test::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(shellRuns.isEmpty());
}

// MARK: - Pause and resume commands

TEST(ZRPauseTrackingCommand, ForsIsAFiniteNumberOrAbsent)
{
    struct Case {
        QVariant fors;
        std::optional<double> duration;
    };
    const Case cases[] = {
        {QVariant(), std::nullopt},
        {QVariant(600), 600},
        {QVariant(qint64(90)), 90},
        {QVariant(uint(30)), 30},
        {QVariant(12.5), 12.5},
        {QVariant(-5.0), -5},
        {QVariant(QStringLiteral("600")), std::nullopt},
        {QVariant(true), std::nullopt},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {QVariant(std::numeric_limits<double>::infinity()), std::nullopt},
    };
    for (const Case& c : cases) {
        QVariantMap arguments;
        if (c.fors.isValid()) arguments.insert("fors", c.fors);
        EXPECT_EQ(ZRPauseTrackingCommand(arguments).pauseDuration(), c.duration)
            << c.fors.toString().toStdString();
    }
}

TEST_F(RelaunchTest, PauseCommandWithoutForsPausesUntilResumed)
{
    start();
    ZRPauseTrackingCommand({}).performDefaultImplementation();
    EXPECT_FALSE(loop.tracking);
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);
    ZRPauseTrackingCommand({{"fors", "soon"}}).performDefaultImplementation();
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);
    // Longer than any date: no end of its own, rather than one in the past.
    for (double fors : {1e300, 1e16}) {
        ZRPauseTrackingCommand({{"fors", fors}}).performDefaultImplementation();
        zelmor::test::waitUntil([] { return false; }, 50);
        EXPECT_FALSE(loop.tracking) << fors;
        EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr) << fors;
    }
    ZRResumeTrackingCommand().performDefaultImplementation();
    EXPECT_TRUE(loop.tracking);
}

TEST_F(RelaunchTest, PauseCommandForTenMinutesResumesOnTheWallClock)
{
    start();
    ZRPauseTrackingCommand({{"fors", 600}}).performDefaultImplementation();
    EXPECT_FALSE(loop.tracking);
    ASSERT_NE(delegate->resumeTrackingTimer(), nullptr);
    clock.advance(minutes(9));
    QCoreApplication::processEvents();
    EXPECT_FALSE(loop.tracking);
    clock.advance(seconds(61));
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return loop.tracking; }));
}

TEST_F(RelaunchTest, CommandsArriveOverTheSessionBus)
{
    start();
    ZRSessionBusService service;
    service.registerOnSessionBus(); // the name may be another test's: call by unique name
    const QString unique = QDBusConnection::sessionBus().baseService();
    ASSERT_FALSE(unique.isEmpty()) << "needs a session bus";

    const auto call = [&](const QString& method, const QStringList& arguments) {
        QProcess gdbus;
        gdbus.setProcessChannelMode(QProcess::MergedChannels);
        gdbus.start("gdbus", QStringList{"call", "--session", "--dest", unique, "--object-path",
                                         "/info/vantorex/ZelmorHelper", "--method",
                                         "info.vantorex.ZelmorHelper." + method} +
                                 arguments);
        EXPECT_TRUE(zelmor::test::waitUntil([&] { return gdbus.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(gdbus.exitCode(), 0) << gdbus.readAll().toStdString();
    };

    call("PauseTracking", {"{'fors': <600>}"});
    EXPECT_FALSE(loop.tracking);
    ASSERT_NE(delegate->resumeTrackingTimer(), nullptr);
    EXPECT_EQ(delegate->resumeTrackingTimer()->fireDate(), clock.now().addSecs(600));

    call("ResumeTracking", {});
    EXPECT_TRUE(loop.tracking);
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);

    call("PauseTracking", {"{}"});
    EXPECT_FALSE(loop.tracking);
    EXPECT_EQ(delegate->resumeTrackingTimer(), nullptr);

    call("GetURL", {"zelmor2://selectProjects?ids=1"});
    EXPECT_TRUE(logContains("Ignoring URL zelmor2://selectprojects"));
}

// MARK: - A real relaunch

namespace {

// The tracker processes running the program at this path.
QList<qint64> trackersRunning(const QString& program)
{
    QList<qint64> pids;
    for (const auto& helper : ZelmorLegacy::ZRHelper::runningHelpers(program)) {
        if (!helper->executableURL || helper->executableURL->toLocalFile() != program) continue;
        // A zombie has ended; it only waits to be reaped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(helper->processIdentifier));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ")) continue;
        pids << helper->processIdentifier;
    }
    return pids;
}

} // namespace

TEST(ZRHelperAppDelegateProcess, RelaunchesItselfFromAFolderWithASpaceAndAQuote)
{
    QTemporaryDir root;
    const QString folder = root.filePath("Zelmor Tracker's \"copy\"");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : {ZRHelperBundle::executableName(), ZRHelperBundle::launcherName(),
                                ZRHelperBundle::versionFileName()})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELMOR_TRACKER_BIN_DIR "/") + name, folder + "/" + name))
            << name.toStdString();
    const QString program = folder + "/" + ZRHelperBundle::executableName();
    const QString launcher = folder + "/" + ZRHelperBundle::launcherName();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ZELMOR_TEST_MENU_ACTIONS", "2=relaunch:");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    const qint64 firstPid = first.processId();

    // The menu's relaunch: the first tracker ends through its orderly termination.
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    // After its delay of 15 s the launcher starts the tracker again from the same path.
    QList<qint64> relaunched;
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] {
            relaunched = trackersRunning(program);
            return !relaunched.isEmpty();
        },
        40000));
    EXPECT_EQ(relaunched.size(), 1);
    EXPECT_NE(relaunched.first(), firstPid);

    QFile log(QDir(zelmor::test::testHome()).filePath("state/ZelmorHelper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("Choosing the status-menu item")) << text.toStdString();
    EXPECT_TRUE(text.contains("Termination signal received")) << text.toStdString();

    // The new tracker ends on the terminate signal like the first.
    for (qint64 pid : relaunched)
        zelmor::test::signalProcess(pid, SIGTERM);
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return trackersRunning(program).isEmpty(); }, 15000));
}
