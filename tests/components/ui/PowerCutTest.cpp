#include "tests/components/ui/PowerCutVfs.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/database/StoreError.h"
#include "components/ui/InfoLoggerDatabaseStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>

using namespace ZelmorUI;

namespace {

const QDateTime t0 = QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);
constexpr int kCommits = 4;

double ref(const QDateTime& t)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(t);
}

// What the loop does over a few commit intervals: each commit starts a new
// activity and moves the end of the one before to where the new one starts.
// Answers how many commits went through before the power went.
int runCommitCycles(const QString& path)
{
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    try {
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(path);
    } catch (const ZelmorDatabase::StoreError&) {
        return 0;
    }
    InfoLoggerDatabaseStore store([db] { return db; });
    std::vector<InfoLoggerActivityRecord> records(kCommits);
    int committed = 0;
    for (int c = 0; c < kCommits; ++c) {
        records[size_t(c)].start = t0.addSecs(10 * c);
        records[size_t(c)].end = t0.addSecs(10 * c + 5);
        records[size_t(c)].bundleIdentifier = QStringLiteral("org.kde.kate");
        records[size_t(c)].windowTitle = QStringLiteral("file %1").arg(c);
        std::vector<InfoLoggerActivityRecord*> batch{&records[size_t(c)]};
        if (c > 0) {
            records[size_t(c - 1)].end = t0.addSecs(10 * c);
            batch.insert(batch.begin(), &records[size_t(c - 1)]);
        }
        if (!store.commit(batch)) break;
        committed = c + 1;
    }
    return committed;
}

// The rows that `commits` whole commits leave.
void expectStateAfterCommits(const std::vector<ZelmorDatabase::AppActivity>& rows, int commits,
                             const QString& context)
{
    ASSERT_EQ(int(rows.size()), commits) << context.toStdString();
    for (int i = 0; i < commits; ++i) {
        const auto& row = rows[size_t(i)];
        EXPECT_EQ(row.startDate, ref(t0.addSecs(10 * i))) << context.toStdString();
        const int end = i + 1 < commits ? 10 * (i + 1) : 10 * i + 5;
        EXPECT_EQ(row.endDate, ref(t0.addSecs(end))) << context.toStdString() << " row " << i;
        EXPECT_EQ(row.windowTitle, QStringLiteral("file %1").arg(i)) << context.toStdString();
    }
}

QString integrityOf(const QString& path)
{
    SQLite::Database connection(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement check(connection, "PRAGMA integrity_check");
    QStringList lines;
    while (check.executeStep())
        lines << QString::fromStdString(check.getColumn(0).getString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// A killed process keeps what it wrote in the page cache; a power cut keeps only
// what was synced. Cut at every write of a few commits: each store must come back
// intact, with every commit that had been answered and at most the one under way lost.
TEST(PowerCut, EveryCutLeavesAnIntactStoreMissingAtMostTheCommitUnderWay)
{
    PowerCutVfs vfs;
    const QString root = zelmor::test::testHome() + QStringLiteral("/power-cut");

    vfs.arm(0);
    ASSERT_EQ(runCommitCycles(root + QStringLiteral("/dry/Zelmor.sqlite")), kCommits);
    const int writes = vfs.writes();
    ASSERT_GT(writes, kCommits);
    ASSERT_GE(vfs.syncs(), kCommits) << "every commit must reach the disk before it is answered";
    vfs.restoreDurable();

    for (int cut = 1; cut <= writes; ++cut) {
        const QString context = QStringLiteral("power cut at write %1 of %2").arg(cut).arg(writes);
        const QString path = root + QStringLiteral("/%1/Zelmor.sqlite").arg(cut);
        vfs.arm(cut);
        const int committed = runCommitCycles(path);
        ASSERT_TRUE(vfs.hasCut()) << context.toStdString();
        vfs.restoreDurable();
        vfs.arm(0);

        if (QFile::exists(path)) {
            ASSERT_EQ(integrityOf(path), QStringLiteral("ok")) << context.toStdString();
        }
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> reopened;
        try {
            reopened = ZelmorDatabase::PotentiallyMutableDatabase::open(path);
        } catch (const ZelmorDatabase::StoreError& error) {
            FAIL() << context.toStdString() << ": " << error.what();
        }
        const auto rows = reopened->appActivities({ref(t0.addSecs(-60)), ref(t0.addSecs(3600))});
        // The commit under way may have made it whole, or not at all.
        const int kept = int(rows.size()) > committed ? committed + 1 : committed;
        expectStateAfterCommits(rows, kept, context);
        reopened.reset();
        vfs.restoreDurable();
    }
}
