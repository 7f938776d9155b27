#include "platform/foundation/Paths.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(Paths, ZelmorHomeHoldsEverything)
{
    const QString home = zelmor::test::testHome();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(platform::paths::configDirectory(), home + "/config");
    EXPECT_EQ(platform::paths::dataDirectory(), home + "/data");
    EXPECT_EQ(platform::paths::stateDirectory(), home + "/state");
    EXPECT_TRUE(QDir(home + "/data").exists());
}

TEST(Paths, XdgFoldersWithoutZelmorHome)
{
    const QByteArray saved = qgetenv("ZELMOR_HOME");
    // The fallbacks below HOME must not reach the real user's folders.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QByteArray(saved + "/home"));
    qunsetenv("ZELMOR_HOME");
    qputenv("XDG_DATA_HOME", QByteArray(saved + "/elsewhere"));
    EXPECT_EQ(platform::paths::dataDirectory(), QString::fromUtf8(saved) + "/elsewhere/zelmor");
    // A relative value is ignored, as the XDG rules say.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(platform::paths::stateDirectory(), QDir::homePath() + "/.local/state/zelmor");
    EXPECT_TRUE(QDir::homePath().startsWith(QString::fromUtf8(saved)));
    qputenv("ZELMOR_HOME", saved);
    qputenv("HOME", savedHome);
}
