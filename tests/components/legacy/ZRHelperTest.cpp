#include "components/legacy/ZRHelper.h"

#include "platform/accessibility/DesktopAccessibility.h"
#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

using ZelmorLegacy::ZRHelper;

namespace {

QString writeScript(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Stands in for the desktop's accessibility bus launcher, with its
// org.a11y.Status switches.
class AccessibilityBus : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        if (message.member() == QStringLiteral("GetAddress")) {
            connection.send(message.createReply(QStringLiteral("unix:path=/nonexistent/a11y")));
            return true;
        }
        if (arguments.value(0).toString() != QStringLiteral("org.a11y.Status")) return false;
        const QString property = arguments.value(1).toString();
        if (message.member() == QStringLiteral("Get") && switches.contains(property)) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(switches.value(property)))));
            return true;
        }
        if (message.member() == QStringLiteral("Set") && property == QStringLiteral("IsEnabled")) {
            switches.insert(property, arguments.value(2).value<QDBusVariant>().variant().toBool());
            connection.send(message.createReply());
            return true;
        }
        return false;
    }
    QHash<QString, bool> switches;
};

} // namespace

// Arguments: IsEnabled and ScreenReaderEnabled, each "1" or "0".
ZELMOR_TEST_CHILD_MODE("a11y-bus", [](const QStringList& arguments) {
    AccessibilityBus bus;
    bus.switches.insert(QStringLiteral("IsEnabled"), arguments.value(0) == QStringLiteral("1"));
    bus.switches.insert(QStringLiteral("ScreenReaderEnabled"), arguments.value(1) == QStringLiteral("1"));
    QDBusConnection connection = QDBusConnection::sessionBus();
    connection.registerVirtualObject(QStringLiteral("/org/a11y/bus"), &bus);
    connection.registerService(QStringLiteral("org.a11y.Bus"));
    QEventLoop loop;
    loop.exec(); // until the parent kills it
    return 0;
});

TEST(ZRHelper, PathForProcess)
{
    EXPECT_EQ(ZRHelper::getPathForProcess(::getpid()),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());

    QProcess process;
    process.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(process.waitForStarted());
    const pid_t pid = pid_t(process.processId());
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_FALSE(ZRHelper::getPathForProcess(pid).has_value()); // reaped
    EXPECT_FALSE(ZRHelper::getPathForProcess(0).has_value());
    EXPECT_FALSE(ZRHelper::getPathForProcess(-1).has_value());
}

namespace {

// A stand-in tracker: /bin/sleep under the tracker's name, with a version file.
QString fakeTracker(const QString& folder, const QByteArray& versionFile)
{
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/ZelmorHelper");
    EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    if (!versionFile.isNull()) {
        QFile file(folder + QStringLiteral("/ZelmorHelper.version"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(versionFile);
    }
    return program;
}

} // namespace

TEST(ZRHelper, RunningHelpersAreThisProgramsProcessesWithFolderAndVersion)
{
    const QString home = zelmor::test::testHome();
    const QString tracker = fakeTracker(home + QStringLiteral("/app"), "7\n2.0.0\n");
    // The same program name elsewhere is not our tracker.
    const QString stranger = fakeTracker(home + QStringLiteral("/elsewhere"), "7\n2.0.0\n");
    ZRHelper::setHelperExecutablePath(tracker);

    EXPECT_TRUE(ZRHelper::runningHelpers().isEmpty());
    QProcess running;
    running.start(tracker, {QStringLiteral("30")});
    QProcess other;
    other.start(stranger, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    ASSERT_TRUE(other.waitForStarted());

    const auto helpers = ZRHelper::runningHelpers();
    ASSERT_EQ(helpers.size(), 1);
    EXPECT_EQ(helpers[0]->processIdentifier, pid_t(running.processId()));
    EXPECT_EQ(helpers[0]->bundleIdentifier, QStringLiteral("info.vantorex.ZelmorHelper"));
    EXPECT_EQ(helpers[0]->executableURL, QUrl::fromLocalFile(tracker));
    EXPECT_EQ(helpers[0]->bundleURL, QUrl::fromLocalFile(home + QStringLiteral("/app")));
    EXPECT_EQ(ZRHelper::shortVersionOfBundle(helpers[0]->bundleURL->toLocalFile()), QStringLiteral("2.0.0"));
    EXPECT_EQ(ZRHelper::runningHelpers(stranger).size(), 1);

    // A version file of one line (an older build) gives no short version.
    QFile versionFile(home + QStringLiteral("/app/ZelmorHelper.version"));
    ASSERT_TRUE(versionFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    versionFile.write("7\n");
    versionFile.close();
    EXPECT_EQ(ZRHelper::shortVersionOfBundle(home + QStringLiteral("/app")), std::nullopt);
    EXPECT_EQ(ZRHelper::shortVersionOfBundle(home + QStringLiteral("/missing")), std::nullopt);

    // One runs already: nothing is started.
    EXPECT_FALSE(ZRHelper::startHelper());

    // Only the process found is signalled, and only while it still runs the tracker.
    platform::workspace::RunningApplication impostor = *helpers[0];
    impostor.processIdentifier = pid_t(other.processId());
    EXPECT_FALSE(ZRHelper::terminate(platform::workspace::makeRunningApplication(impostor)));
    EXPECT_TRUE(ZRHelper::terminate(helpers[0]));
    ASSERT_TRUE(running.waitForFinished(10000));
    EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(ZRHelper::isStillRunning(helpers[0]));
    EXPECT_FALSE(ZRHelper::terminate(helpers[0]));
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_TRUE(ZRHelper::runningHelpers().isEmpty());
    other.kill();
    other.waitForFinished();
    ZRHelper::setHelperExecutablePath(std::nullopt);
}

TEST(ZRHelper, StartsTheTrackerWithoutAShell)
{
    // A shell would run the command in the folder's name.
    const QString pwned = zelmor::test::testHome() + QStringLiteral("/pwned");
    const QString folder =
        zelmor::test::testHome() + QStringLiteral("/a b'$(touch ") + pwned + QStringLiteral(")");
    const QString marker = zelmor::test::testHome() + QStringLiteral("/started");
    const QString script =
        writeScript(folder + QStringLiteral("/ZelmorHelper"), "touch '" + marker.toUtf8() + "'");
    ZRHelper::setHelperExecutablePath(script);
    EXPECT_TRUE(ZRHelper::startHelper());
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return QFile::exists(marker); }));
    EXPECT_FALSE(QFile::exists(pwned));

    ZRHelper::setHelperExecutablePath(folder + QStringLiteral("/missing/ZelmorHelper"));
    EXPECT_FALSE(ZRHelper::startHelper());
    ZRHelper::setHelperExecutablePath(std::nullopt);
    EXPECT_EQ(ZRHelper::helperExecutablePath(), QCoreApplication::applicationDirPath() + "/ZelmorHelper");
}

TEST(ZRHelper, AccessibilityAvailability)
{
    ZRHelper::setAccessibilityAvailableOverride(false);
    EXPECT_FALSE(ZRHelper::accessibilityAvailable());
    ZRHelper::setAccessibilityAvailableOverride(true);
    EXPECT_TRUE(ZRHelper::accessibilityAvailable());
    ZRHelper::setAccessibilityAvailableOverride(std::nullopt);

    // A bus of the test's own: the shared one may start the desktop's real launcher.
    zelmor::test::PrivateBus privateBus;
    ASSERT_TRUE(privateBus.isValid());
    privateBus.becomeSessionBus();
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    EXPECT_FALSE(ZRHelper::accessibilityAvailable()) << "no accessibility bus";

    // The bus answers; the desktop's switch decides.
    const struct {
        const char* isEnabled;
        const char* screenReader;
        bool available;
    } cases[] = {{"0", "0", false}, {"1", "0", true}, {"0", "1", true}};
    for (const auto& c : cases) {
        QProcess peer;
        zelmor::test::startChild(peer, QStringLiteral("a11y-bus"),
                                 {QString::fromLatin1(c.isEnabled), QString::fromLatin1(c.screenReader)});
        ASSERT_TRUE(zelmor::test::waitUntil(
            [&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); },
            10000));
        ZRHelper::setAccessibilityAvailableOverride(std::nullopt); // forgets the kept answer
        EXPECT_EQ(ZRHelper::accessibilityAvailable(), c.available) << c.isEnabled << c.screenReader;
        if (!c.available) {
            // Switching enhanced accessibility on turns the desktop's switch on.
            EXPECT_TRUE(platform::ax::setDesktopAccessibilityEnabled(true));
            ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
            EXPECT_TRUE(ZRHelper::accessibilityAvailable());
        }
        peer.kill();
        peer.waitForFinished();
        ASSERT_TRUE(zelmor::test::waitUntil(
            [&] { return !bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); },
            10000));
    }
}

TEST(ZRHelper, OpensTheAccessibilitySettingsOfTheDesktop)
{
    const QByteArray savedPath = qgetenv("PATH");
    const QString tools = zelmor::test::testHome() + QStringLiteral("/tools");
    const QString record = zelmor::test::testHome() + QStringLiteral("/opened");
    QDir().mkpath(tools);
    qputenv("PATH", tools.toUtf8());
    EXPECT_FALSE(ZRHelper::openAccessibilityPreferencePane());

    writeScript(tools + QStringLiteral("/gnome-control-center"), "echo \"$@\" > '" + record.toUtf8() + "'");
    EXPECT_TRUE(ZRHelper::openAccessibilityPreferencePane());
    qputenv("PATH", savedPath);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return QFileInfo(record).size() > 0; }));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), QByteArray("universal-access"));
}
