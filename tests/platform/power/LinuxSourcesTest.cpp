#include "LinuxTestPulseServer.h"

#include "platform/power/LinuxBackend.h"
#include "platform/power/LogindInhibitors.h"
#include "platform/power/PulseAudioClient.h"
#include "platform/power/ShutdownWatcher.h"
#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"
#include "tracker/calls/PowerManagementAssertions.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <future>

#include <poll.h>
#include <unistd.h>

using platform::power::AudioStream;
using platform::power::Inhibitor;
using platform::power::LogindInhibitors;
using zelmor::test::PulseServer;

namespace {

struct FakeLock {
    QString what, who, why, mode;
    quint32 uid = 0;
    quint32 pid = 0;
};

} // namespace

Q_DECLARE_METATYPE(FakeLock)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const FakeLock& lock)
{
    argument.beginStructure();
    argument << lock.what << lock.who << lock.why << lock.mode << lock.uid << lock.pid;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FakeLock& lock)
{
    argument.beginStructure();
    argument >> lock.what >> lock.who >> lock.why >> lock.mode >> lock.uid >> lock.pid;
    argument.endStructure();
    return argument;
}

// systemd-logind as far as ListInhibitors goes; with a wrong shape it answers
// a list of strings instead.
class FakeLogind : public QDBusVirtualObject {
public:
    QList<FakeLock> locks;
    std::atomic<bool> wrongShape{false};

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("ListInhibitors")) return false;
        QDBusMessage reply = message.createReply();
        if (wrongShape)
            reply << QStringList{QStringLiteral("sleep"), QStringLiteral("idle")};
        else
            reply << QVariant::fromValue(locks);
        connection.send(reply);
        return true;
    }
};

template <typename F> auto offMainThread(F f)
{
    // The fake answers through this thread's event loop.
    auto future = std::async(std::launch::async, f);
    zelmor::test::waitUntil(
        [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
    return future.get();
}

std::string streamNames(const PowerManagementAssertions& reading)
{
    QStringList names;
    for (const auto& assertion : reading.assertions)
        names << assertion.name.value_or(QString());
    names.sort();
    return names.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST(LinuxPowerSources, LogindInhibitorsAreReadFromTheSystemBus)
{
    zelmor::test::PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    qDBusRegisterMetaType<FakeLock>();
    qDBusRegisterMetaType<QList<FakeLock>>();

    // No logind on the bus: no answer.
    EXPECT_FALSE(offMainThread([] { return LogindInhibitors::list(2000); }).has_value());

    FakeLogind logind;
    const quint32 self = quint32(QCoreApplication::applicationPid());
    logind.locks = {{QStringLiteral("sleep:idle"), QStringLiteral("Presenter"), QStringLiteral("Slides"),
                     QStringLiteral("block"), 1000, self},
                    {QStringLiteral("sleep"), QStringLiteral("NetworkManager"), QStringLiteral("Disconnect"),
                     QStringLiteral("delay"), 0, 4999999}};
    QDBusConnection service = bus.connect(QStringLiteral("logind"));
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &logind));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));

    const auto inhibitors = offMainThread([] { return LogindInhibitors::list(2000); });
    ASSERT_TRUE(inhibitors.has_value());
    ASSERT_EQ(inhibitors->size(), 2);
    const Inhibitor& first = inhibitors->at(0);
    EXPECT_EQ(first.what, QStringLiteral("sleep:idle"));
    EXPECT_EQ(first.who, QStringLiteral("Presenter"));
    EXPECT_EQ(first.why, QStringLiteral("Slides"));
    EXPECT_EQ(first.mode, QStringLiteral("block"));
    EXPECT_EQ(first.userIdentifier, uid_t(1000));
    EXPECT_EQ(first.processIdentifier, pid_t(self));
    EXPECT_EQ(first.processName, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // A process that is not there has no name to read.
    EXPECT_EQ(inhibitors->at(1).processName, QString());

    logind.wrongShape = true;
    EXPECT_FALSE(offMainThread([] { return LogindInhibitors::list(2000); }).has_value());
    service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
}

TEST(LinuxPowerSources, RealCaptureAndPlaybackOfATestProcessAreOneMeetingCandidate)
{
    PulseServer server;
    if (!server.isReady()) GTEST_SKIP() << server.problem().toStdString();
    const qint64 self = QCoreApplication::applicationPid();
    const QString speaker = QString::fromLatin1(PulseServer::speaker);

    // First-seen times lie between now (less the rounding to whole seconds) and the reading.
    const QDateTime beforeStreams = QDateTime::currentDateTimeUtc().addSecs(-1);
    QProcess playback, capture, monitor;
    server.startStream(playback, false, speaker, QStringLiteral("Zelmor test playback"), self);
    server.startStream(capture, true, QString::fromLatin1(PulseServer::microphone),
                       QStringLiteral("Zelmor test capture"), self);
    // What the speaker plays, recorded by the same process: no microphone.
    server.startStream(monitor, true, speaker + QStringLiteral(".monitor"),
                       QStringLiteral("Zelmor test monitor"), self);

    platform::power::PulseAudioClient client;
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] {
            const auto streams = client.streams(1000);
            return streams && streams->size() == 3;
        },
        10000));
    const QList<AudioStream> streams = *client.streams(1000);
    for (const AudioStream& stream : streams) {
        EXPECT_EQ(stream.processIdentifier, pid_t(self));
        EXPECT_EQ(stream.processBinary, QStringLiteral("pacat")) << "parec is pacat under another name";
        EXPECT_EQ(stream.fromMonitor, stream.name == QStringLiteral("Zelmor test monitor"));
    }

    platform::power::installDefaultBackend();
    {
        const PowerManagementAssertions reading;
        EXPECT_EQ(streamNames(reading), "Zelmor test capture, Zelmor test playback");
        ASSERT_EQ(reading.appsWithMeetingRelatedPMAssertions.size(), 1);
        const auto& candidate = reading.appsWithMeetingRelatedPMAssertions.first();
        EXPECT_EQ(candidate.pid, self);
        EXPECT_TRUE(candidate.audioInAndOutAssertionsHaveBeenRecordedSeparately);
        const QDateTime afterReading = QDateTime::currentDateTimeUtc();
        for (const auto& assertion : reading.assertions) {
            ASSERT_TRUE(assertion.startedAt.has_value());
            EXPECT_GE(*assertion.startedAt, beforeStreams);
            EXPECT_LE(*assertion.startedAt, afterReading);
        }
    }

    // The call ends with its playback.
    playback.kill();
    playback.waitForFinished();
    EXPECT_TRUE(zelmor::test::waitUntil(
        [] { return PowerManagementAssertions().appsWithMeetingRelatedPMAssertions.isEmpty(); }, 10000));
    platform::power::setBackend(nullptr);
    for (QProcess* p : {&capture, &monitor}) {
        p->kill();
        p->waitForFinished();
    }
}

namespace {

// logind as far as a shutdown goes: hands out delay locks (the read end of a
// pipe, whose other end tells when the holder let go) and announces shutdowns.
class FakeShutdownLogind : public QDBusVirtualObject {
public:
    ~FakeShutdownLogind() override
    {
        for (int fd : writeEnds)
            ::close(fd);
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("Inhibit")) return false;
        requests.append(message.arguments());
        int fds[2];
        if (::pipe(fds) != 0) return false;
        writeEnds.append(fds[1]);
        QDBusMessage reply = message.createReply();
        reply << QVariant::fromValue(QDBusUnixFileDescriptor(fds[0]));
        ::close(fds[0]);
        connection.send(reply);
        return true;
    }
    // Whether the lock handed out as `n` is still held by someone.
    bool lockHeld(int n) const
    {
        struct pollfd p {
            writeEnds.at(n), 0, 0
        };
        return ::poll(&p, 1, 0) == 0; // POLLERR once every read end is closed
    }

    QList<QVariantList> requests;
    QList<int> writeEnds;
};

void announceShutdown(const QDBusConnection& service, bool starting)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForShutdown"));
    signal << starting;
    service.send(signal);
}

} // namespace

TEST(LinuxPowerSources, AShutdownIsAnnouncedWhileADelayLockHoldsItBack)
{
    zelmor::test::PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    FakeShutdownLogind logind;
    QDBusConnection service = bus.connect(QStringLiteral("logind"));
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &logind));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));

    platform::power::ShutdownWatcher watcher(bus.connect(QStringLiteral("tracker")));
    ASSERT_TRUE(watcher.isWatching());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return watcher.holdsDelayLock(); }));
    ASSERT_EQ(logind.requests.size(), 1);
    EXPECT_EQ(logind.requests[0].at(0), QStringLiteral("shutdown"));
    EXPECT_EQ(logind.requests[0].at(3), QStringLiteral("delay"));
    EXPECT_TRUE(logind.lockHeld(0));

    int announcements = 0;
    QObject::connect(&watcher, &platform::power::ShutdownWatcher::shutdownStarting, [&] { ++announcements; });
    // Another client of the bus cannot fake logind's signal.
    announceShutdown(bus.connect(QStringLiteral("intruder")), true);
    announceShutdown(service, true);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return announcements > 0; }));
    zelmor::test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(announcements, 1);

    watcher.releaseDelayLock();
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return !logind.lockHeld(0); })) << "logind may go ahead";
    // A shutdown called off: ready for the next one with a new lock.
    announceShutdown(service, false);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return watcher.holdsDelayLock(); }));
    EXPECT_EQ(logind.requests.size(), 2);
    service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
}
