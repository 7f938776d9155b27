// The session's idle time over D-Bus, from stand-ins of GNOME's idle monitor,
// KDE's screen saver service and logind on private buses.

#include "platform/windows/SessionIdleTime.h"
#include "platform/windows/IdleTime.h"

#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <QVariantMap>

#include <time.h>

using platform::windows::IdleTime;
using platform::windows::SessionIdleTime;
using zelmor::test::PrivateBus;

namespace {

class MutterIdleMonitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    quint64 idleMs = 0;
public Q_SLOTS:
    Q_SCRIPTABLE quint64 GetIdletime() { return idleMs; }
};

class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    uint idleMs = 0;
public Q_SLOTS:
    Q_SCRIPTABLE uint GetSessionIdleTime() { return idleMs; }
};

// QtDBus answers org.freedesktop.DBus.Properties itself for the objects it
// exports; logind's session is served by hand.
class LogindSession : public QDBusVirtualObject {
public:
    QVariantMap properties;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties") ||
            message.member() != QLatin1String("GetAll"))
            return false;
        const bool ours =
            message.arguments().value(0).toString() == QLatin1String("org.freedesktop.login1.Session");
        connection.send(message.createReply(QVariant::fromValue(ours ? properties : QVariantMap())));
        return true;
    }
};

quint64 monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1000000u + quint64(now.tv_nsec) / 1000u;
}

// The services answer on a thread of their own, so this thread may block on
// its calls.
class IdleServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isValid() && system.isValid());
        serviceThread.start();
        for (QObject* object : {static_cast<QObject*>(&mutter), static_cast<QObject*>(&screenSaver),
                                static_cast<QObject*>(&logind)})
            object->moveToThread(&serviceThread);
    }
    void TearDown() override
    {
        serviceThread.quit();
        serviceThread.wait();
    }

    void serveMutter()
    {
        QDBusConnection bus = session.connect(QStringLiteral("mutter"));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), &mutter,
                                       QDBusConnection::ExportScriptableSlots));
    }
    void serveScreenSaver()
    {
        QDBusConnection bus = session.connect(QStringLiteral("kde"));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                       QDBusConnection::ExportScriptableSlots));
    }
    void serveLogind()
    {
        QDBusConnection bus = system.connect(QStringLiteral("logind"));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(
            bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1/session/auto"), &logind));
    }
    SessionIdleTime source()
    {
        return SessionIdleTime(session.connect(QStringLiteral("client-session")),
                               system.connect(QStringLiteral("client-system")));
    }

    PrivateBus session;
    PrivateBus system;
    QThread serviceThread;
    MutterIdleMonitor mutter;
    ScreenSaver screenSaver;
    LogindSession logind;
};

} // namespace

TEST_F(IdleServicesTest, TheCompositorFirstThenLogind)
{
    EXPECT_EQ(source().secondsSinceLastInput(), std::nullopt) << "nobody answers";

    logind.properties = {{QStringLiteral("IdleHint"), false},
                         {QStringLiteral("IdleSinceHintMonotonic"), QVariant::fromValue(quint64(0))}};
    serveLogind();
    EXPECT_EQ(source().secondsSinceLastInput(), 0.0) << "a session that is not idle";
    const quint64 since = monotonicMicroseconds() - 90'000'000;
    logind.properties = {{QStringLiteral("IdleHint"), true},
                         {QStringLiteral("IdleSinceHintMonotonic"), QVariant::fromValue(since)}};
    const auto idle = source().logindIdleSeconds();
    const double mostSince = double(monotonicMicroseconds() - since) / 1e6;
    ASSERT_TRUE(idle);
    EXPECT_GE(*idle, 90.0);
    EXPECT_LE(*idle, mostSince) << "microseconds of the monotonic clock";
    logind.properties = {{QStringLiteral("IdleHint"), QStringLiteral("yes")}};
    EXPECT_EQ(source().logindIdleSeconds(), std::nullopt) << "a hint of the wrong type";

    screenSaver.idleMs = 4500;
    serveScreenSaver();
    EXPECT_EQ(source().secondsSinceLastInput(), 4.5) << "KDE's, in milliseconds";

    mutter.idleMs = 61250;
    serveMutter();
    EXPECT_EQ(source().secondsSinceLastInput(), 61.25) << "GNOME's before KDE's";
}

TEST_F(IdleServicesTest, AWaylandSessionTakesTheCompositorsIdleTimeOverXWaylands)
{
    zelmor::test::XvfbServer xwayland(QStringLiteral("640x480x24"));
    if (xwayland.display().isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
    session.becomeSessionBus();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", system.address().toUtf8());
    qputenv("DISPLAY", xwayland.display().toLatin1());
    ASSERT_TRUE(IdleTime::secondsSinceLastInput()) << "an X11 session reads the X server";

    mutter.idleMs = 3'600'000;
    serveMutter();
    EXPECT_NE(IdleTime::secondsSinceLastInput(), 3600.0) << "still an X11 session: the X server's";
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_EQ(IdleTime::secondsSinceLastInput(), 3600.0);
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
}

#include "SessionIdleTimeTest.moc"
