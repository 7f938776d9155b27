#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/DatabaseWrapper.h"
#include "platform/ui/SingleInstance.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <signal.h>

namespace {

QString home()
{
    return zelmor::test::testHome();
}

QByteArray logText()
{
    QFile log(home() + QStringLiteral("/state/Zelmor.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

void prepare(QProcess& process, const QString& workingDirectory)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZELMOR_TEST_HELPER_PROGRAM"),
                       home() + QStringLiteral("/tracker-stand-in"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setProgram(QStringLiteral(ZELMOR_PROGRAM));
}

int runSecond(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess second;
    prepare(second, workingDirectory);
    second.setArguments(arguments);
    second.start();
    if (!second.waitForFinished(30000)) return -1;
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

QString busProperty(const QString& name)
{
    const QString dest = QStringLiteral("info.vantorex.Zelmor2");
    QDBusMessage get = QDBusMessage::createMethodCall(dest, QStringLiteral("/info/vantorex/Zelmor2"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({dest, name});
    return QDBusConnection::sessionBus()
        .call(get, QDBus::Block, 10000)
        .arguments()
        .value(0)
        .value<QDBusVariant>()
        .variant()
        .toString();
}

void writeStandIn(const QString& path)
{
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// The real program with its main window: a link handed over the session bus
// selects projects by id and by name in the sidebar, and scripts read the selection.
TEST(ZelmorProgramTest, ALinkOnTheBusSelectsProjectsInTheMainWindowsSidebar)
{
    int64_t clientA = 0;
    {
        auto db =
            ZelmorDatabase::PotentiallyMutableDatabase::open(ZelmorUI::DatabaseWrapper::defaultStorePath());
        ASSERT_TRUE(db);
        db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
            clientA =
                m.insertProject(std::nullopt, QStringLiteral("Client A"), std::nullopt, {}, 1, false, {}, {})
                    .id;
            m.insertProject(std::nullopt, QStringLiteral("Client B"), std::nullopt, {}, 1, false, {}, {});
            m.insertProject(std::nullopt, QStringLiteral("Home"), std::nullopt, {}, 1, false, {}, {});
        });
    }
    // Onboarding is done, so the main window shows at launch.
    ZelmorLegacy::MainAppPreferences::sharedInstance().setOnboardingHasCompleted(true);
    ZelmorLegacy::MainAppPreferences::sharedInstance().setRunCount(5);
    writeStandIn(home() + QStringLiteral("/tracker-stand-in"));

    QProcess program;
    prepare(program, home());
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    // Serving once it has launched.
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] { return !busProperty(QStringLiteral("titleOfCurrentSelection")).isEmpty(); }, 30000));

    const QString dest = QStringLiteral("info.vantorex.Zelmor2");
    QDBusMessage getURL = QDBusMessage::createMethodCall(dest, QStringLiteral("/info/vantorex/Zelmor2"), dest,
                                                         QStringLiteral("GetURL"));
    getURL.setArguments({QStringLiteral("zelmor2://selectProjects/%1/Client%20B").arg(clientA)});
    // The store's projects reach the sidebar on a background queue: hand the link
    // over until the selection shows it.
    const QString wanted = QStringLiteral("Client A and Client B");
    EXPECT_TRUE(zelmor::test::waitUntil(
        [&] {
            QDBusConnection::sessionBus().call(getURL, QDBus::Block, 10000);
            return busProperty(QStringLiteral("titleOfCurrentSelection")) == wanted;
        },
        30000))
        << busProperty(QStringLiteral("titleOfCurrentSelection")).toStdString() << "\n"
        << logText().toStdString();
    const QString link = busProperty(QStringLiteral("linkToCurrentSelection"));
    EXPECT_TRUE(link.startsWith(QStringLiteral("zelmor2://selectProjects/")));
    EXPECT_EQ(link.count(QLatin1Char('/')), 4) << link.toStdString();

    zelmor::test::signalProcess(program.processId(), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

TEST(ZelmorProgramTest, ASecondStartHandsOverItsLinkAndPathAndAMalformedMessageChangesNothing)
{
    // The stand-in notes that it was started, and is gone.
    const QString standIn = home() + QStringLiteral("/tracker-stand-in");
    {
        QFile script(standIn);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho started >> \"$ZELMOR_HOME/tracker-started\"\n");
    }
    QFile::setPermissions(standIn, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString elsewhere = home() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    QProcess first;
    prepare(first, home());
    first.setArguments({QStringLiteral("zelmor2://fromFirst")});
    first.start();
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = platform::ui::SingleInstance(QStringLiteral("Zelmor")).socketPath();
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] { return logText().contains("Link received: zelmor2://fromfirst"); }, 30000))
        << logText().toStdString();
    EXPECT_TRUE(
        zelmor::test::waitUntil([&] { return QFileInfo::exists(home() + "/tracker-started"); }, 10000));

    EXPECT_EQ(runSecond({QStringLiteral("zelmor2://fromSecond"), QStringLiteral("notes.txt")}, elsewhere), 0);
    EXPECT_TRUE(zelmor::test::waitUntil(
        [&] {
            return logText().contains(("files " + elsewhere + "/notes.txt").toUtf8()) &&
                   logText().contains("Link received: zelmor2://fromsecond");
        },
        10000))
        << logText().toStdString();

    {
        QLocalSocket peer;
        peer.connectToServer(socket);
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write("{\"links\": [1, 2], \"files\": \"/etc/passwd\"}\n");
        peer.waitForBytesWritten(5000);
        peer.waitForDisconnected(5000);
    }
    // Scripts reach it on the session bus once it has launched (no main window
    // yet, as onboarding shows first).
    {
        const QString dest = QStringLiteral("info.vantorex.Zelmor2");
        const QString path = QStringLiteral("/info/vantorex/Zelmor2");
        QDBusMessage get = QDBusMessage::createMethodCall(
            dest, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({dest, QStringLiteral("linkToCurrentSelection")});
        const QDBusMessage link = QDBusConnection::sessionBus().call(get, QDBus::Block, 10000);
        EXPECT_EQ(link.arguments().value(0).value<QDBusVariant>().variant().toString(),
                  QStringLiteral("zelmor2://selectProjects"))
            << link.errorMessage().toStdString();
        QDBusMessage getURL = QDBusMessage::createMethodCall(dest, path, dest, QStringLiteral("GetURL"));
        getURL.setArguments({QStringLiteral("zelmor2://fromTheBus")});
        EXPECT_EQ(QDBusConnection::sessionBus().call(getURL, QDBus::Block, 10000).type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_TRUE(zelmor::test::waitUntil(
            [&] { return logText().contains("Link received: zelmor2://fromthebus"); }, 10000));
    }

    // Still serving: a start without arguments raises its window and leaves.
    EXPECT_EQ(runSecond({}, elsewhere), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(logText().contains("/etc/passwd"));

    zelmor::test::signalProcess(first.processId(), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}
