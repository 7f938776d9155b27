#include "platform/windows/IdleTime.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

// A private X server for the test; its display number comes back through -displayfd.
class Xvfb {
public:
    Xvfb()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) return;
        m_process.start(program,
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("640x480x24")});
        if (!m_process.waitForStarted(5000)) return;
        zelmor::test::waitUntil(
            [&] { return m_process.canReadLine() || m_process.state() != QProcess::Running; }, 10000);
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.isEmpty()) m_display = QStringLiteral(":") + QString::fromLatin1(line);
    }
    ~Xvfb()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) m_process.kill();
        m_process.waitForFinished(3000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace

TEST(IdleTime, UnknownWithoutAnXServer)
{
    qunsetenv("DISPLAY");
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInput(), std::nullopt);
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInputOnDisplay(QStringLiteral(":4711")),
              std::nullopt);
}

TEST(IdleTime, ReadsTheScreensaverExtensionOfARealServer)
{
    Xvfb server;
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
    platform::windows::IdleTime::setSourceForTesting([] { return std::optional<double>(42.0); });
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInput(), 42.0);
    platform::windows::IdleTime::setSourceForTesting({});
    qunsetenv("DISPLAY");
    EXPECT_EQ(platform::windows::IdleTime::secondsSinceLastInput(), std::nullopt);
}
