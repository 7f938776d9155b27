#include "PowerManagementTestSupport.h"

#include "platform/foundation/SystemInfo.h"
#include "tests/support/TestSupport.h"
#include "tracker/calls/PowerManagementDumper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

QString fixturePath(const char* name)
{
    return QString::fromUtf8(ZELMOR_FIXTURES_DIR "/power/") + QString::fromUtf8(name);
}

QString kernelRelease()
{
    struct utsname names {};
    uname(&names);
    return QString::fromLocal8Bit(names.release);
}

QString expectedText(const char* name)
{
    QFile file(fixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("@KERNEL@"), kernelRelease());
}

QString dump()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PowerManagementDumper::dumpPowerManagementAssertions(buffer);
    return QString::fromUtf8(buffer.data());
}

class PowerManagementDumperTest : public PowerManagementTest {
protected:
    void SetUp() override
    {
        PowerManagementTest::SetUp();
        platform::SystemInfo::setOsReleasePath(fixturePath("os-release"));
    }
    void TearDown() override
    {
        platform::SystemInfo::setOsReleasePath({});
        PowerManagementTest::TearDown();
    }

    void addApplication(qint32 pid, const char* bundleIdentifier, const char* name, const char* executable)
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = QString::fromUtf8(bundleIdentifier);
        app.localizedName = QString::fromUtf8(name);
        app.executableURL = QUrl::fromLocalFile(QString::fromUtf8(executable));
        workspace->addApplication(app);
    }
};

} // namespace

TEST_F(PowerManagementDumperTest, DumpOfACallInProgress)
{
    loadFixture("meeting-call.json");
    addApplication(fakePid(412), "us.zoom.xos", "zoom.us", "/opt/zoom/zoom");
    addApplication(fakePid(500), "org.example.Example", "Example Helper (Renderer)", "/opt/example/example");
    addApplication(fakePid(631), "org.example.Player", "Player", "/usr/bin/player");

    const QString text = dump();
    EXPECT_EQ(text.toStdString(), expectedText("meeting-call.dump.txt").toStdString());

    // The attachment shows the same text without the final line feed.
    EXPECT_EQ(PowerManagementDumper::attachmentText() + QLatin1Char('\n'), text);
    const QStringList lines = PowerManagementDumper::attachmentLines();
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines.at(2), QStringLiteral("PowerManagementAssertions.pmAssertionsDictionary:"));
    EXPECT_EQ(PowerManagementDumper::attachmentFileName(), QStringLiteral("PMAssertions.txt"));
}

TEST_F(PowerManagementDumperTest, WithoutUsableAnswerOnlyTheHeaderLines)
{
    const QString header = QString(QStringLiteral("Dump created at: 2024-05-01 09:30:00 +0000\n"
                                                  "macOS Version: Example Linux 1 (test) (Kernel ") +
                                   kernelRelease() + QStringLiteral(")\n"));
    for (const char* fixture : {"failure.json", "malformed.json"}) {
        loadFixture(fixture);
        EXPECT_EQ(dump(), header) << fixture;
        EXPECT_EQ(PowerManagementDumper::attachmentLines().size(), 2) << fixture;
        EXPECT_EQ(PowerManagementDumper::attachmentText() + QLatin1Char('\n'), header) << fixture;
    }
    platform::power::setBackend(nullptr);
    EXPECT_EQ(dump(), header);
}

TEST_F(PowerManagementDumperTest, LaunchModeWritesToStandardOutput)
{
    loadFixture("meeting-call.json");
    const QString path = QDir(zelmor::test::testHome()).filePath(QStringLiteral("dump.txt"));
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE* capture = std::fopen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), STDOUT_FILENO);
    PowerManagementDumper::dumpPowerManagementAssertions();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(capture);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), dump());
}
