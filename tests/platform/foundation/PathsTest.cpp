#include "platform/foundation/Paths.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest-spi.h>

TEST(Paths, ZelmorHomeHoldsEverything)
{
    const QString home = zelmor::test::testHome();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(platform::paths::configDirectory(), home + "/config");
    EXPECT_EQ(platform::paths::dataDirectory(), home + "/data");
    EXPECT_EQ(platform::paths::stateDirectory(), home + "/state");
    EXPECT_TRUE(QDir(home + "/data").exists());
}

TEST(Paths, TheTestsOwnTheirHomeAndFolders)
{
    const QString root = zelmor::test::testRoot();
    ASSERT_FALSE(root.isEmpty());
    for (const char* name : {"HOME", "ZELMOR_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        EXPECT_TRUE(qEnvironmentVariable(name).startsWith(root + "/") || qEnvironmentVariable(name) == root)
            << name;
    EXPECT_TRUE(QDir::homePath().startsWith(root + "/"));
    // Removing anything outside the root fails the check and leaves it alone.
    QDir(root).mkpath("inside/child");
    EXPECT_TRUE(zelmor::test::removeFolderInsideTestRoot(root + "/inside"));
    EXPECT_FALSE(QDir(root + "/inside").exists());
    const QString outside =
        QDir::tempPath() + "/zelmor-outside-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(outside);
    EXPECT_NONFATAL_FAILURE(zelmor::test::removeFolderInsideTestRoot(outside), "outside the test root");
    EXPECT_NONFATAL_FAILURE(
        zelmor::test::removeFolderInsideTestRoot(root + "/../" + QFileInfo(outside).fileName()),
        "outside the test root");
    EXPECT_NONFATAL_FAILURE(zelmor::test::removeFolderInsideTestRoot(root), "outside the test root");
    EXPECT_TRUE(QDir(outside).exists());
    QDir(outside).removeRecursively();
}

TEST(Paths, XdgFoldersWithoutZelmorHome)
{
    const QByteArray saved = qgetenv("ZELMOR_HOME");
    qunsetenv("ZELMOR_HOME");
    qputenv("XDG_DATA_HOME", QByteArray(saved + "/elsewhere"));
    EXPECT_EQ(platform::paths::dataDirectory(), QString::fromUtf8(saved) + "/elsewhere/zelmor");
    // A relative value is ignored, as the XDG rules say.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(platform::paths::stateDirectory(), QDir::homePath() + "/.local/state/zelmor");
    EXPECT_TRUE(zelmor::test::removeFolderInsideTestRoot(QDir::homePath() + "/.local/state/zelmor"));

    // Sockets and locks go to the session's runtime folder, this user's only; without
    // a usable one they stay in the state folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QDir().mkpath(runtime);
    EXPECT_EQ(platform::paths::runtimeDirectory(), runtime + "/zelmor");
    EXPECT_EQ(zelmor::test::fileMode(runtime + "/zelmor"), 0700);
    for (const QByteArray& unusable :
         {QByteArray(), QByteArray("relative/run"), QByteArray(saved + "/missing")}) {
        qputenv("XDG_RUNTIME_DIR", unusable);
        EXPECT_EQ(platform::paths::runtimeDirectory(), QDir::homePath() + "/.local/state/zelmor")
            << unusable.data();
    }
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv("ZELMOR_HOME", saved);
    EXPECT_EQ(platform::paths::runtimeDirectory(), QString::fromUtf8(saved) + "/state");
}
