#include "service/ApplicationBundle.h"
#include "service/LinuxServiceWorkspace.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

QString writeEntry(const QString& id, const QByteArray& content)
{
    const QString dir = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + id + QStringLiteral(".desktop");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

TEST(LinuxServiceWorkspace, FindsProcessesAndTheirDesktopEntries)
{
    LinuxServiceWorkspace workspace;
    // This test program, known by no desktop entry: its executable's name.
    const auto self = workspace.runningApplication(pid_t(QCoreApplication::applicationPid()));
    ASSERT_TRUE(self);
    EXPECT_EQ(self->bundleIdentifier, QStringLiteral("test_service"));
    EXPECT_EQ(self->executableURL, QUrl::fromLocalFile(QCoreApplication::applicationFilePath()));

    // Known by an entry whose Exec names the program.
    writeEntry(QStringLiteral("org.example.Tests"), "[Desktop Entry]\nName=Tests\nExec=\"" +
                                                        QCoreApplication::applicationFilePath().toUtf8() +
                                                        "\" %U\n");
    EXPECT_EQ(workspace.runningApplication(pid_t(QCoreApplication::applicationPid()))->bundleIdentifier,
              QStringLiteral("org.example.Tests"));
    EXPECT_EQ(workspace.urlForApplication(QStringLiteral("org.example.Tests")),
              QUrl::fromLocalFile(qEnvironmentVariable("XDG_DATA_HOME") +
                                  QStringLiteral("/applications/org.example.Tests.desktop")));

    // Ended processes, nonsense ids and identifiers that would leave the folder.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ended.waitForFinished();
    EXPECT_FALSE(workspace.runningApplication(pid_t(ended.processId())));
    EXPECT_FALSE(workspace.runningApplication(0));
    EXPECT_FALSE(workspace.runningApplication(-1));
    writeEntry(QStringLiteral("outside"), "[Desktop Entry]\nName=Outside\n");
    for (const char* id : {"../applications/outside", "/etc/passwd", "", ".hidden"})
        EXPECT_FALSE(workspace.urlForApplication(QString::fromLatin1(id))) << id;
}

TEST(ApplicationBundle, ReadsOnlyBundlesAndDesktopEntries)
{
    const QString home = zelmor::test::testHome();
    EXPECT_FALSE(ApplicationBundle::open(QUrl(QStringLiteral("https://example.org/A.app"))));
    EXPECT_FALSE(ApplicationBundle::open(QUrl::fromLocalFile(home + QStringLiteral("/missing.desktop"))));
    QDir().mkpath(home + QStringLiteral("/Plain"));
    EXPECT_FALSE(ApplicationBundle::open(QUrl::fromLocalFile(home + QStringLiteral("/Plain"))));

    // A broken property list reads as one without keys.
    QDir().mkpath(home + QStringLiteral("/Broken.app/Contents"));
    QFile plist(home + QStringLiteral("/Broken.app/Contents/Info.plist"));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write("<plist><dict><key>ZLMRSupportsAppleEventsBasedTracking</key><true/>");
    plist.close();
    const auto broken = ApplicationBundle::open(QUrl::fromLocalFile(home + QStringLiteral("/Broken.app")));
    ASSERT_TRUE(broken);
    EXPECT_FALSE(
        broken->objectForInfoDictionaryKey(QStringLiteral("ZLMRSupportsAppleEventsBasedTracking")).isValid());

    // Desktop entries: only the main group, only unlocalised keys.
    const QString entry = writeEntry(QStringLiteral("org.example.Entry"),
                                     "[Desktop Entry]\nName=Entry\nX-Key[de]=1\n[Other]\nX-Key=true\n");
    const auto bundle = ApplicationBundle::open(QUrl::fromLocalFile(entry));
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->objectForInfoDictionaryKey(QStringLiteral("Key")).isValid());
}
