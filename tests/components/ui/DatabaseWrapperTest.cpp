#include "components/ui/DatabaseWrapper.h"

#include "components/database/StoreError.h"

#include "tests/components/database/RecordingErrorPresenter.h"
#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ZelmorUI;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::PotentiallyMutableDatabase;
using ZelmorDatabase::StoreError;

namespace {

const DateRangeHolder kAllTime{-1e12, 1e12};

} // namespace

TEST(DatabaseWrapperTest, SharedInstanceOpensTheStoreInTheDataFolderAndCanBeMadeAbsent)
{
    auto wrapper = DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(
        QFileInfo(wrapper->db()->path()).canonicalFilePath(),
        QFileInfo(zelmor::test::testHome() + QStringLiteral("/data/Zelmor.sqlite")).canonicalFilePath());
    EXPECT_EQ(DatabaseWrapper::sharedInstance(), wrapper);

    DatabaseWrapper::setSharedInstance(nullptr);
    EXPECT_FALSE(
        DatabaseWrapper::sharedInstance()); // stays absent: not opened again behind the caller's back
}

TEST(DatabaseWrapperTest, StoreThatCannotBeOpenedIsPresentedOnceAndLeftAsItIs)
{
    auto presenter = RecordingErrorPresenter::install();
    const QString path = DatabaseWrapper::defaultStorePath();
    const QByteArray garbage = QByteArray("\x01\x02 this is not a store \xfe\xff").repeated(500);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }

    EXPECT_FALSE(DatabaseWrapper::sharedInstance());
    EXPECT_FALSE(DatabaseWrapper::sharedInstance());
    ASSERT_EQ(presenter->errors.size(), 1u);
    EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::notAStore);
    EXPECT_TRUE(presenter->errors[0].message().contains(path));
    EXPECT_TRUE(storetest::fileBytes(path) == garbage);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("Zelmor.sqlite")});
}

// The user restores a backup in place of a damaged store: the tracker takes it
// up without a restart. A store made absent on purpose (quitting) stays absent.
TEST(DatabaseWrapperTest, AStoreThatFailedToOpenIsTriedAgainAndTakenUpOnceItOpens)
{
    auto presenter = RecordingErrorPresenter::install();
    const QString path = DatabaseWrapper::defaultStorePath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a store at all ").repeated(300));
    }
    EXPECT_FALSE(DatabaseWrapper::sharedInstance());
    EXPECT_FALSE(DatabaseWrapper::reopenSharedInstanceIfFailed(std::chrono::hours(1))) << "not yet due";
    EXPECT_FALSE(DatabaseWrapper::reopenSharedInstanceIfFailed(std::chrono::milliseconds(0)));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return presenter->errors.size() == 2u; }));

    ASSERT_TRUE(QFile::remove(path));
    const auto reopened = DatabaseWrapper::reopenSharedInstanceIfFailed(std::chrono::milliseconds(0));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(DatabaseWrapper::sharedInstance(), reopened);

    DatabaseWrapper::setSharedInstance(nullptr);
    EXPECT_FALSE(DatabaseWrapper::reopenSharedInstanceIfFailed(std::chrono::milliseconds(0)));
    EXPECT_FALSE(DatabaseWrapper::sharedInstance());
}

TEST(DatabaseWrapperTest, AutomaticBackupsOpenAsStoresAndOnlyTheNewestAreKept)
{
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    std::vector<QString> backups;
    for (int round = 0; round < DatabaseWrapper::kAutomaticBackupsKept + 2; ++round) {
        ASSERT_TRUE(wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
            m.insertAppActivity(storetest::activity(round, round + 1));
        }));
        backups.push_back(wrapper->createAutomaticBackup());
        ASSERT_FALSE(backups.back().isEmpty());
    }

    QStringList kept = QDir(wrapper->backupsDirectory()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), DatabaseWrapper::kAutomaticBackupsKept);
    EXPECT_EQ(kept.last(), QFileInfo(backups.back()).fileName());
    EXPECT_FALSE(QFile::exists(backups.front()));

    // Each backup holds the rows of its moment.
    auto newest = PotentiallyMutableDatabase::open(backups.back());
    EXPECT_EQ(newest->appActivities(kAllTime), wrapper->db()->appActivities(kAllTime));
    auto older = PotentiallyMutableDatabase::open(backups[backups.size() - 2]);
    EXPECT_EQ(older->appActivities(kAllTime).size(), backups.size() - 1);
}

TEST(DatabaseWrapperTest, SyncRequestsAreOnlyRecorded)
{
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    EXPECT_EQ(wrapper->syncManager().syncRequestCount(), 0);
    EXPECT_FALSE(wrapper->syncManager().lastRequestedDelay());
    wrapper->syncManager().dispatchSyncRequestWithDelay(0.1);
    wrapper->syncManager().dispatchSyncRequestWithDelay(2.5);
    EXPECT_EQ(wrapper->syncManager().syncRequestCount(), 2);
    EXPECT_EQ(wrapper->syncManager().lastRequestedDelay(), 2.5);
}
