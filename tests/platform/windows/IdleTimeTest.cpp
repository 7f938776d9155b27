#include "platform/windows/IdleTime.h"

#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

using zelmor::test::XvfbServer;

TEST(IdleTime, UnknownWithoutAnXServer)
{
    qunsetenv("DISPLAY");
    // No logind either.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zelmor-test-bus");
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInput(), std::nullopt);
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInputOnDisplay(QStringLiteral(":4711")),
              std::nullopt);
}

TEST(IdleTime, ReadsTheScreensaverExtensionOfARealServer)
{
    XvfbServer server(QStringLiteral("640x480x24"));
    if (server.display().isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
    qputenv("DISPLAY", server.display().toLatin1());

    const auto first = platform::windows::IdleTime::secondsSinceLastInput();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 0.0);
    // Nobody types on the private server, so the idle time only grows.
    QThread::msleep(300);
    const auto second = platform::windows::IdleTime::secondsSinceLastInput();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(*second, *first + 0.2);
    qunsetenv("DISPLAY");
}

TEST(IdleTime, TestSourceReplacesThePlatform)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zelmor-test-bus");
    platform::windows::IdleTime::setSourceForTesting([] { return std::optional<double>(42.0); });
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInput(), 42.0);
    platform::windows::IdleTime::setSourceForTesting({});
    qunsetenv("DISPLAY");
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInput(), std::nullopt);
}
