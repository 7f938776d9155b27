#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreError.h"

#include "tests/components/database/RecordingErrorPresenter.h"
#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <functional>
#include <stdexcept>

using namespace ZelmorDatabase;
using storetest::activity;

namespace {

const DateRangeHolder kAllTime{-1e12, 1e12};

struct MutationTest : testing::Test {
    std::shared_ptr<RecordingErrorPresenter> presenter = RecordingErrorPresenter::install();
    std::shared_ptr<PotentiallyMutableDatabase> db = PotentiallyMutableDatabase::open(storetest::storePath());

    size_t rowCount() const
    {
        return db->read([](SQLite::Database& c) {
            return size_t(c.execAndGet("SELECT (SELECT count(*) FROM app_activities) +"
                                       " (SELECT count(*) FROM projects) + (SELECT count(*) FROM devices)")
                              .getInt64());
        });
    }
};

struct FailingCase {
    const char* name;
    std::function<bool(DatabaseMutator&)> failAfterWriting;
    StoreError::Kind expectedKind;
};

} // namespace

TEST_F(MutationTest, CommittedMutationIsVisibleToReadersWithValuesIntact)
{
    // Text that would change the statement if it reached the SQL.
    const QString hostile = QStringLiteral("x'); DROP TABLE app_activities; --\u0000end");
    AppActivity stored = activity(10, 20, hostile);
    stored.path = QStringLiteral("https://example.com/?q='\"");
    stored.pathComponents = {QStringLiteral("a"), QStringLiteral("b \"c\"")};
    stored.isPrivate = true;

    int64_t id = 0;
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        stored.deviceID = m.currentDevice().id;
        id = m.insertAppActivity(stored);
    }));
    stored.id = id;

    const auto read = db->appActivities(kAllTime);
    ASSERT_EQ(read.size(), 1u);
    // The store files the application under a row of its own.
    ASSERT_TRUE(read[0].applicationID.has_value());
    stored.applicationID = read[0].applicationID;
    EXPECT_EQ(read[0], stored);
    EXPECT_TRUE(presenter->errors.empty());
}

TEST_F(MutationTest, FailedMutationLeavesNothingBehindAndIsPresentedOnce)
{
    const FailingCase cases[] = {
        {"throws a standard exception",
         [](DatabaseMutator&) -> bool { throw std::runtime_error("half-way"); },
         StoreError::Kind::writeFailed},
        {"throws a store error",
         [](DatabaseMutator&) -> bool { throw StoreError::invalidValue(QStringLiteral("no")); },
         StoreError::Kind::invalidValue},
        {"answers false", [](DatabaseMutator&) { return false; }, StoreError::Kind::writeAbandoned},
        {"breaks a constraint",
         [](DatabaseMutator& m) {
             m.connection().exec("INSERT INTO projects (uuid, title, created_at, modified_at)"
                                 " VALUES ('same', 'a', 0, 0), ('same', 'b', 0, 0)");
             return true;
         },
         StoreError::Kind::writeFailed},
        {"writes an activity that ends before it starts",
         [](DatabaseMutator& m) {
             m.insertAppActivity(activity(50, 40));
             return true;
         },
         StoreError::Kind::invalidValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->errors.clear();
        const int line = __LINE__ + 1;
        const bool ok = db->mutateOrPresentError(__FILE__, line, [&](DatabaseMutator& m) {
            m.currentDevice();
            m.insertAppActivity(activity(1, 2));
            m.insertProject(std::nullopt, QStringLiteral("P"), std::nullopt, QStringLiteral("#ffffff"), 1,
                            false, std::nullopt, {});
            return c.failAfterWriting(m);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(rowCount(), 0u);
        ASSERT_EQ(presenter->errors.size(), 1u);
        EXPECT_EQ(presenter->errors[0].kind(), c.expectedKind);
        EXPECT_FALSE(presenter->errors[0].message().isEmpty());
        EXPECT_EQ(presenter->errors[0].line(), line);
        EXPECT_TRUE(presenter->errors[0].file().endsWith(QStringLiteral("MutationTest.cpp")));
    }

    // The store still takes writes afterwards.
    EXPECT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__,
                                         [](DatabaseMutator& m) { m.insertAppActivity(activity(1, 2)); }));
    EXPECT_EQ(db->appActivities(kAllTime).size(), 1u);
}

TEST_F(MutationTest, NestedMutationIsRefusedWithoutHarmingTheOuterOne)
{
    bool nestedResult = true;
    EXPECT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        m.insertAppActivity(activity(1, 2));
        nestedResult = db->mutateOrPresentError(
            __FILE__, __LINE__, [](DatabaseMutator& inner) { inner.insertAppActivity(activity(3, 4)); });
    }));
    EXPECT_FALSE(nestedResult);
    ASSERT_EQ(presenter->errors.size(), 1u);
    EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::nestedWrite);
    EXPECT_EQ(db->appActivities(kAllTime).size(), 1u);
}

TEST_F(MutationTest, AsynchronousMutationsRunLaterInOrderOnTheWriteThread)
{
    std::atomic<bool> release{false};
    std::atomic<QThread*> writeThread{nullptr};
    std::vector<int> order;

    // Holds the write thread until the caller has moved on: the mutation cannot
    // have run inside the call.
    db->mutateAsynchronouslyOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        while (!release)
            QThread::msleep(1);
        writeThread = QThread::currentThread();
        order.push_back(1);
        m.insertAppActivity(activity(1, 2));
    });
    db->mutateAsynchronouslyOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        order.push_back(2);
        m.insertAppActivity(activity(3, 4));
    });
    EXPECT_TRUE(db->appActivities(kAllTime).empty());
    release = true;
    db->waitForAsynchronousMutations();

    EXPECT_EQ(db->appActivities(kAllTime).size(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(writeThread.load(), QThread::currentThread());
    EXPECT_TRUE(presenter->errors.empty());
}

TEST_F(MutationTest, FailedAsynchronousMutationRollsBackAndIsPresentedOnTheMainThread)
{
    const int line = __LINE__ + 1;
    db->mutateAsynchronouslyOrPresentError(__FILE__, line, [](DatabaseMutator& m) {
        m.insertAppActivity(activity(1, 2));
        throw std::runtime_error("half-way");
    });
    db->waitForAsynchronousMutations();
    EXPECT_TRUE(db->appActivities(kAllTime).empty());

    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !presenter->errors.empty(); }));
    EXPECT_EQ(presenter->errors.size(), 1u);
    EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::writeFailed);
    EXPECT_EQ(presenter->errors[0].line(), line);
    EXPECT_TRUE(presenter->allOnMainThread);
}

TEST_F(MutationTest, QueuedWritesAreFinishedWhenTheStoreCloses)
{
    for (int i = 0; i < 20; ++i)
        db->mutateAsynchronouslyOrPresentError(
            __FILE__, __LINE__, [i](DatabaseMutator& m) { m.insertAppActivity(activity(i, i + 1)); });
    db.reset();
    auto reopened = PotentiallyMutableDatabase::open(storetest::storePath());
    EXPECT_EQ(reopened->appActivities(kAllTime).size(), 20u);
}

TEST(MutationLifetimeTest, StoreReleasedByItsOwnQueuedWriteFinishesTheQueueAndCloses)
{
    const QString path = storetest::storePath(QStringLiteral("released.sqlite"));
    auto db = PotentiallyMutableDatabase::open(path);
    std::atomic<bool> release{false};
    PotentiallyMutableDatabase* raw = db.get();
    raw->mutateAsynchronouslyOrPresentError(__FILE__, __LINE__, [db, &release](DatabaseMutator& m) {
        while (!release)
            QThread::msleep(1);
        m.insertAppActivity(activity(1, 2));
    });
    raw->mutateAsynchronouslyOrPresentError(__FILE__, __LINE__,
                                            [](DatabaseMutator& m) { m.insertAppActivity(activity(3, 4)); });
    db.reset(); // the first job now holds the last reference
    release = true;

    auto reopened = PotentiallyMutableDatabase::open(path);
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return reopened->appActivities(kAllTime).size() == 2; }));
}

// A full disk is told as such, and the store takes writes again once there is room.
TEST_F(MutationTest, AFullDiskIsToldAsSuchAndNothingOfTheWriteStays)
{
    ASSERT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__,
                                         [](DatabaseMutator& m) { m.insertAppActivity(activity(1, 2)); }));
    const size_t before = rowCount();
    // The writer's file may not grow by a page: what a full disk does to it.
    const auto limitGrowth = [](DatabaseMutator& m) {
        m.statement("PRAGMA max_page_count = 1").executeStep();
        m.statement("PRAGMA max_page_count").executeStep();
    };
    EXPECT_FALSE(db->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        limitGrowth(m);
        for (int i = 0; i < 200; ++i)
            m.insertAppActivity(activity(i, i + 1, QString(500, QLatin1Char('x'))));
    }));
    ASSERT_EQ(presenter->errors.size(), 1u);
    EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::writeFailed);
    EXPECT_TRUE(presenter->errors[0].isStoreFailure());
    EXPECT_TRUE(presenter->errors[0].message().startsWith(QStringLiteral("The disk is full")));
    EXPECT_EQ(rowCount(), before);

    EXPECT_TRUE(db->mutateOrPresentError(__FILE__, __LINE__, [](DatabaseMutator& m) {
        m.statement("PRAGMA max_page_count = 1073741823").executeStep();
        m.insertAppActivity(activity(3, 4));
    }));
    EXPECT_EQ(rowCount(), before + 1);
}
