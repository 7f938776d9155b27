#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreError.h"
#include "components/database/StoreSchema.h"

#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <cstdio>

using namespace ZelmorDatabase;
using storetest::activity;
using storetest::fileBytes;
using storetest::storePath;

namespace {

const DateRangeHolder kAllTime{-1e12, 1e12};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void createStoreWithRows(const QString& path, int rows)
{
    auto db = PotentiallyMutableDatabase::open(path);
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        for (int i = 0; i < rows; ++i)
            m.insertAppActivity(activity(i * 10, i * 10 + 5, QStringLiteral("window %1").arg(i)));
    }));
}

StoreError::Kind openFailure(const QString& path)
{
    try {
        PotentiallyMutableDatabase::open(path);
    } catch (const StoreError& error) {
        EXPECT_FALSE(error.message().isEmpty());
        return error.kind();
    }
    ADD_FAILURE() << "the store opened";
    return StoreError::Kind::writeFailed;
}

} // namespace

TEST(StoreFileTest, NewStoreIsAtTheCurrentVersionInWriteAheadMode)
{
    createStoreWithRows(storePath(), 1);
    SQLite::Database raw(QFile::encodeName(storePath()).toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), StoreSchema::currentVersion());
    EXPECT_EQ(raw.execAndGet("PRAGMA application_id").getInt(), StoreSchema::kApplicationID);
    EXPECT_EQ(raw.execAndGet("PRAGMA journal_mode").getString(), "wal");
}

TEST(StoreFileTest, FilesThatCannotBeUsedAreRefusedAndKeptByteForByte)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        StoreError::Kind expected;
    };
    const Case cases[] = {
        {"garbage",
         [](const QString& path) {
             QByteArray bytes(64 * 1024, '\0');
             QRandomGenerator random(7);
             for (auto& b : bytes)
                 b = char(random.bounded(256));
             writeFile(path, bytes);
         },
         StoreError::Kind::notAStore},
        {"a text file",
         [](const QString& path) { writeFile(path, QByteArray("not a database\n").repeated(300)); },
         StoreError::Kind::notAStore},
        {"another program's SQLite file",
         [](const QString& path) {
             SQLite::Database other(QFile::encodeName(path).toStdString(),
                                    SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             other.exec("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me')");
         },
         StoreError::Kind::notAStore},
        {"a store of a newer version",
         [](const QString& path) {
             createStoreWithRows(path, 3);
             SQLite::Database raw(QFile::encodeName(path).toStdString(), SQLite::OPEN_READWRITE);
             raw.exec("PRAGMA user_version = " + std::to_string(StoreSchema::currentVersion() + 1));
         },
         StoreError::Kind::newerVersion},
        {"a damaged store",
         [](const QString& path) {
             createStoreWithRows(path, 3000);
             {
                 SQLite::Database raw(QFile::encodeName(path).toStdString(), SQLite::OPEN_READWRITE);
                 raw.exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE");
             }
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const qint64 pageSize = 4096;
             ASSERT_GT(file.size(), 10 * pageSize);
             // Scribble over the b-tree pages in the middle, leaving the header readable.
             file.seek(5 * pageSize);
             file.write(QByteArray(3 * pageSize, char(0x5a)));
         },
         StoreError::Kind::damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = storePath(QString::fromLatin1(c.name) + QStringLiteral(".sqlite"));
        c.make(path);
        const QByteArray before = fileBytes(path);
        ASSERT_FALSE(before.isEmpty());

        EXPECT_EQ(openFailure(path), c.expected);
        EXPECT_EQ(openFailure(path), c.expected); // and again: nothing changed in between

        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(fileBytes(path) == before);
    }
}

TEST(StoreFileTest, BackupIsAStoreWithTheSameRows)
{
    createStoreWithRows(storePath(), 250);
    auto db = PotentiallyMutableDatabase::open(storePath());
    const QString backupPath = storePath(QStringLiteral("copy.sqlite"));
    db->writeBackup(backupPath);
    // Writes after the backup stay out of it.
    ASSERT_TRUE(db->mutateOrPresentError(
        __FILE__, __LINE__, [](DatabaseMutator& m) { m.insertAppActivity(activity(1e6, 1e6 + 1)); }));

    EXPECT_FALSE(QFile::exists(backupPath + QStringLiteral("-wal")));
    auto copy = PotentiallyMutableDatabase::open(backupPath);
    const auto original = db->appActivities(kAllTime);
    const auto copied = copy->appActivities(kAllTime);
    ASSERT_EQ(copied.size(), 250u);
    EXPECT_TRUE(std::equal(copied.begin(), copied.end(), original.begin()));
}

// Child side of the kill test: one committed mutation per row, each id printed
// once its commit has returned.
ZELMOR_TEST_CHILD_MODE("store-writer", [](const QStringList& args) {
    auto db = PotentiallyMutableDatabase::open(args.value(0));
    for (int i = 0;; ++i) {
        int64_t id = 0;
        if (!db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
                id = m.insertAppActivity(activity(i, i + 1, QStringLiteral("row %1").arg(i)));
            }))
            return 1;
        std::printf("%lld\n", static_cast<long long>(id));
        std::fflush(stdout);
    }
});

TEST(StoreFileTest, KilledWriterLosesNoCommittedRow)
{
    const QString path = storePath();
    createStoreWithRows(path, 0);

    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--zelmor-child=store-writer"), path});
    ASSERT_TRUE(child.waitForStarted());

    QByteArray output;
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] {
            child.waitForReadyRead(10);
            output += child.readAllStandardOutput();
            return output.count('\n') >= 200;
        },
        60000));
    child.kill(); // SIGKILL, in the middle of the stream
    ASSERT_TRUE(child.waitForFinished());
    output += child.readAllStandardOutput();

    // Only whole lines are ids whose commit had returned.
    QList<QByteArray> lines = output.split('\n');
    lines.removeLast();
    ASSERT_GE(lines.size(), 200);

    auto db = PotentiallyMutableDatabase::open(path);
    QSet<int64_t> stored;
    for (const auto& a : db->appActivities(kAllTime))
        stored.insert(a.id);
    for (const auto& line : lines)
        EXPECT_TRUE(stored.contains(line.toLongLong())) << line.constData();
}

// Looking at someone else's SQLite file must not roll back its hot journal: that
// is the other program's recovery to run, and a read-write check would do it.
TEST(StoreFileTest, AForeignFileWithAHotJournalIsRefusedWithItsJournalLeftAlone)
{
    const QString source = storePath(QStringLiteral("other-program.sqlite"));
    const QString path = storePath(QStringLiteral("hot-journal.sqlite"));
    QDir().mkpath(QFileInfo(source).absolutePath());
    {
        SQLite::Database other(QFile::encodeName(source).toStdString(),
                               SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("PRAGMA journal_mode = DELETE; CREATE TABLE notes (body TEXT)");
        other.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                   " INSERT INTO notes SELECT printf('note %05d of the other program', i) FROM n");
        // A transaction whose changes spill into the file before it commits: a
        // crash now leaves the file half-changed and its journal hot.
        other.exec("PRAGMA cache_size = 2; BEGIN; UPDATE notes SET body = upper(body)");
        ASSERT_TRUE(QFile::exists(source + QStringLiteral("-journal")));
        ASSERT_TRUE(QFile::copy(source, path));
        ASSERT_TRUE(QFile::copy(source + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
        other.exec("ROLLBACK");
    }
    const QByteArray file = fileBytes(path);
    const QByteArray journal = fileBytes(path + QStringLiteral("-journal"));
    ASSERT_FALSE(journal.isEmpty());

    const auto kind = openFailure(path);
    EXPECT_TRUE(kind == StoreError::Kind::cannotOpen || kind == StoreError::Kind::notAStore);
    EXPECT_TRUE(fileBytes(path) == file);
    EXPECT_TRUE(fileBytes(path + QStringLiteral("-journal")) == journal) << "the hot journal is still there";
}
