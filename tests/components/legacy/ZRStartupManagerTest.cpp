#include "components/legacy/ZRStartupManager.h"
#include "components/legacy/ZRHelper.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using ZelmorLegacy::ZRHelper;
using ZelmorLegacy::ZRStartupManager;

namespace {

QString makeProgram(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString readEntry()
{
    QFile file(ZRStartupManager::autostartEntryPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void writeEntry(const QByteArray& content)
{
    QDir().mkpath(QFileInfo(ZRStartupManager::autostartEntryPath()).absolutePath());
    QFile file(ZRStartupManager::autostartEntryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QString execLine(const QString& entry)
{
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Exec="))) return line.mid(5);
    return {};
}

class ZRStartupManagerTest : public testing::Test {
protected:
    void TearDown() override { ZRHelper::setHelperExecutablePath(std::nullopt); }
};

} // namespace

TEST_F(ZRStartupManagerTest, EntryForAHostilePathIsQuotedAndReadsBack)
{
    EXPECT_EQ(ZRStartupManager::autostartEntryPath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/info.vantorex.ZelmorHelper.desktop");
    EXPECT_FALSE(ZRStartupManager::shouldStartAtLogin());

    const QString folder =
        zelmor::test::testHome() + QStringLiteral("/a b \"q\" 'x' $HOME `id` back\\slash 100%");
    const QString program = makeProgram(folder + QStringLiteral("/ZelmorHelper"));
    ZRHelper::setHelperExecutablePath(program);

    ASSERT_TRUE(ZRStartupManager::setShouldStartAtLogin(true));
    EXPECT_TRUE(ZRStartupManager::shouldStartAtLogin());
    EXPECT_TRUE(ZRStartupManager::shouldStartHelperAtLogin());

    const QString entry = readEntry();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nType=Application\n")));
    // Desktop Entry quoting, then the key file's own backslash escape.
    const QString exec = execLine(entry);
    EXPECT_EQ(exec,
              QStringLiteral("\"") + zelmor::test::testHome() +
                  QStringLiteral("/a b \\\\\"q\\\\\" 'x' \\\\$HOME \\\\`id\\\\` back\\\\\\\\slash 100%%/"
                                 "ZelmorHelper\""));
    EXPECT_EQ(ZRStartupManager::execArguments(exec), QStringList{program});

    // The program is there: nothing to migrate.
    EXPECT_FALSE(ZRStartupManager::migrateInvalidHelperLoginItems());

    ASSERT_TRUE(ZRStartupManager::setShouldStartHelperAtLogin(false));
    EXPECT_FALSE(QFile::exists(ZRStartupManager::autostartEntryPath()));
    EXPECT_FALSE(ZRStartupManager::shouldStartAtLogin());
    EXPECT_TRUE(ZRStartupManager::setShouldStartAtLogin(false)); // already gone
    EXPECT_FALSE(ZRStartupManager::migrateInvalidHelperLoginItems());
}

TEST_F(ZRStartupManagerTest, ExecArgumentsTable)
{
    const struct {
        const char* value;
        std::optional<QStringList> expected;
    } cases[] = {
        {"/usr/bin/zelmor", QStringList{"/usr/bin/zelmor"}},
        {"\"/opt/my app/run\" --flag  %u", QStringList{"/opt/my app/run", "--flag", "%u"}},
        {"\"/a\\\\\\\\b\"", QStringList{"/a\\b"}}, // four backslashes in the file: one in the path
        {"\"/a\\\\$b\"", QStringList{"/a$b"}},
        {"\"/a\\$b\"", QStringList{"/a$b"}}, // the common single-backslash form
        {"\"/100%%\"", QStringList{"/100%"}},
        {"\"/with\\sspace\"", QStringList{"/with space"}},
        {"/with\\sspace", QStringList{"/with", "space"}}, // unquoted, \s is a separator
        {"\"/unterminated", std::nullopt},
        {"", QStringList{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRStartupManager::execArguments(QString::fromUtf8(c.value)), c.expected) << c.value;
}

TEST_F(ZRStartupManagerTest, DisabledEntriesDoNotStart)
{
    writeEntry("[Desktop Entry]\nType=Application\nExec=/usr/bin/true\nHidden=true\n");
    EXPECT_FALSE(ZRStartupManager::shouldStartAtLogin());
    writeEntry("[Desktop Entry]\nType=Application\nExec=/usr/bin/true\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_FALSE(ZRStartupManager::shouldStartAtLogin());
    writeEntry("[Other Group]\nExec=/usr/bin/true\n");
    EXPECT_FALSE(ZRStartupManager::shouldStartAtLogin());
    writeEntry("# made by hand\n[Desktop Entry]\nExec = /usr/bin/true\n");
    EXPECT_TRUE(ZRStartupManager::shouldStartAtLogin());
}

TEST_F(ZRStartupManagerTest, MigratesAnEntryWhoseProgramIsGone)
{
    writeEntry(
        "[Desktop Entry]\nType=Application\nName=Zelmor Tracker\nExec=\"/gone/old place/ZelmorHelper\"\n"
        "X-Custom=kept\n\n[Desktop Action Other]\nExec=/bin/other\n");

    // No tracker to point it at: left alone.
    ZRHelper::setHelperExecutablePath(zelmor::test::testHome() + QStringLiteral("/missing/ZelmorHelper"));
    EXPECT_FALSE(ZRStartupManager::migrateInvalidHelperLoginItems());

    const QString program =
        makeProgram(zelmor::test::testHome() + QStringLiteral("/new $place/ZelmorHelper"));
    ZRHelper::setHelperExecutablePath(program);
    EXPECT_TRUE(ZRStartupManager::migrateInvalidHelperLoginItems());
    const QString entry = readEntry();
    EXPECT_EQ(ZRStartupManager::execArguments(execLine(entry)), QStringList{program});
    EXPECT_TRUE(entry.contains(QStringLiteral("\nX-Custom=kept\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\n[Desktop Action Other]\nExec=/bin/other\n")));
    EXPECT_TRUE(ZRStartupManager::shouldStartAtLogin());
    EXPECT_FALSE(ZRStartupManager::migrateInvalidHelperLoginItems());
}

TEST_F(ZRStartupManagerTest, FailedWritesLeaveTheEntryAsItWas)
{
    ZRHelper::setHelperExecutablePath(QStringLiteral("relative/ZelmorHelper"));
    EXPECT_FALSE(ZRStartupManager::setShouldStartAtLogin(true));
    EXPECT_FALSE(QFile::exists(ZRStartupManager::autostartEntryPath()));

    // Something that is no file where the entry belongs: every change fails, and says so.
    ZRHelper::setHelperExecutablePath(
        makeProgram(zelmor::test::testHome() + QStringLiteral("/bin/ZelmorHelper")));
    ASSERT_TRUE(QDir().mkpath(ZRStartupManager::autostartEntryPath()));
    EXPECT_FALSE(ZRStartupManager::setShouldStartAtLogin(true));
    EXPECT_FALSE(ZRStartupManager::setShouldStartAtLogin(false));
    EXPECT_TRUE(QFileInfo(ZRStartupManager::autostartEntryPath()).isDir());
    ASSERT_TRUE(QDir().rmdir(ZRStartupManager::autostartEntryPath()));

    // A write that the file system refuses, which binds root too: the child process
    // may write no file beyond a few bytes.
    const QByteArray before = "[Desktop Entry]\nExec=/old/ZelmorHelper\n";
    writeEntry(before);
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("startup-writes-beyond-file-size-limit"),
                                     QStringList{ZRHelper::helperExecutablePath()}),
              0);
    EXPECT_EQ(readEntry().toUtf8(), before);
    // Without the limit the same changes go through.
    EXPECT_TRUE(ZRStartupManager::migrateInvalidHelperLoginItems());
    EXPECT_NE(readEntry().toUtf8(), before);
}

ZELMOR_TEST_CHILD_MODE("startup-writes-beyond-file-size-limit", [](const QStringList& arguments) {
    if (arguments.size() != 1) return 2;
    ZRHelper::setHelperExecutablePath(arguments.first());
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    limit.rlim_cur = 8;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    int failures = 0;
    if (ZRStartupManager::setShouldStartAtLogin(true)) failures |= 1;
    if (ZRStartupManager::migrateInvalidHelperLoginItems()) failures |= 2;
    return failures == 0 ? 0 : 10 + failures;
});
