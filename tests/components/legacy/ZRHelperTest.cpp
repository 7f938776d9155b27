#include "components/legacy/ZRHelper.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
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

// Stands in for the desktop's accessibility bus launcher.
class AccessibilityBus : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QStringLiteral("GetAddress")) return false;
        connection.send(message.createReply(QStringLiteral("unix:path=/nonexistent/a11y")));
        return true;
    }
};

} // namespace

ZELMOR_TEST_CHILD_MODE("a11y-bus", [](const QStringList&) {
    AccessibilityBus bus;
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

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus";
    QProcess peer;
    zelmor::test::startChild(peer, QStringLiteral("a11y-bus"));
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); }, 10000));
    EXPECT_TRUE(ZRHelper::accessibilityAvailable());
    peer.kill();
    peer.waitForFinished();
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
