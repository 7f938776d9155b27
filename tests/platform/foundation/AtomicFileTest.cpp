#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <sys/resource.h>

namespace {

QString filePath()
{
    return zelmor::test::testHome() + QStringLiteral("/atomic.txt");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file system refuses what lies beyond a few bytes of any file of this process:
// a full disk as far as the writer can tell, and root is bound by it too.
bool limitFileSizes(rlim_t bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace

ZELMOR_TEST_CHILD_MODE("atomic-write-on-a-full-disk", [](const QStringList&) {
    if (!limitFileSizes(16)) return 2;
    const auto error = platform::writeFileAtomically(filePath(), QByteArray(4096, 'n'));
    if (!error || error->isEmpty()) return 3;
    // Settings written through the same path keep what they had.
    auto defaults = platform::UserDefaults::suite(QStringLiteral("info.vantorex.atomic"));
    if (!defaults) return 4;
    defaults->setString(QStringLiteral("long"), QString(4096, QLatin1Char('x')));
    return 0;
});

TEST(AtomicFile, ReplacesTheWholeFileOrNothing)
{
    ASSERT_FALSE(platform::writeFileAtomically(filePath(), "old content\n"));
    EXPECT_EQ(readAll(filePath()), "old content\n");
    ASSERT_FALSE(platform::writeFileAtomically(filePath(), QByteArray(100000, 'y')));
    EXPECT_EQ(readAll(filePath()), QByteArray(100000, 'y'));
    ASSERT_FALSE(platform::writeFileAtomically(filePath(), "old content\n"));

    {
        auto defaults = platform::UserDefaults::suite(QStringLiteral("info.vantorex.atomic"));
        ASSERT_TRUE(defaults);
        defaults->setString(QStringLiteral("kept"), QStringLiteral("yes"));
    }
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("atomic-write-on-a-full-disk")), 0);
    EXPECT_EQ(readAll(filePath()), "old content\n") << "a refused write leaves no cut-off file";
    const QByteArray settings =
        readAll(platform::paths::configDirectory() + QStringLiteral("/info.vantorex.atomic.json"));
    const QJsonObject stored = QJsonDocument::fromJson(settings).object();
    EXPECT_TRUE(stored.contains(QStringLiteral("kept"))) << settings.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("long")));

    EXPECT_TRUE(
        platform::writeFileAtomically(zelmor::test::testHome() + QStringLiteral("/no/such/folder/f"), "x"));
}
