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

TEST(ZRHelper, RunningHelpersAndStartingOne)
{
    const QString folder = zelmor::test::testHome() + QStringLiteral("/bin");
    QDir().mkpath(folder);
    const QString fakeHelper = folder + QStringLiteral("/ZelmorHelper");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), fakeHelper));

    // Other tests may run a tracker at the same time: look only at this one's.
    const auto fromHere = [&] {
        QList<platform::workspace::RunningApplicationHandle> found;
        for (const auto& helper : ZRHelper::runningHelpers())
            if (helper->executableURL == QUrl::fromLocalFile(fakeHelper)) found.append(helper);
        return found;
    };
    EXPECT_TRUE(fromHere().isEmpty());

    QProcess running;
    running.start(fakeHelper, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    const auto helpers = fromHere();
    ASSERT_EQ(helpers.size(), 1);
    EXPECT_EQ(helpers[0]->processIdentifier, pid_t(running.processId()));
    EXPECT_EQ(helpers[0]->bundleIdentifier, QStringLiteral("info.vantorex.ZelmorHelper"));

    // One runs already: nothing is started.
    const QString marker = zelmor::test::testHome() + QStringLiteral("/started");
    const QString script = writeScript(zelmor::test::testHome() + QStringLiteral("/other/ZelmorHelper"),
                                       "touch '" + marker.toUtf8() + "'");
    ZRHelper::setHelperExecutablePath(script);
    EXPECT_FALSE(ZRHelper::startHelper());

    running.kill();
    ASSERT_TRUE(running.waitForFinished());
    EXPECT_TRUE(fromHere().isEmpty());

    if (ZRHelper::runningHelpers().isEmpty()) {
        EXPECT_TRUE(ZRHelper::startHelper());
        EXPECT_TRUE(zelmor::test::waitUntil([&] { return QFile::exists(marker); }));
    }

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
