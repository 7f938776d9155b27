#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreNotifications.h"
#include "components/database/StoreRelays.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/rx/DisposeBag.h"

#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace ZelmorDatabase;

namespace {

// Waits for background work, not for a deadline: generous on a busy machine.
constexpr int kPatienceMs = 60000;

} // namespace

TEST(RelaysTest, HoldersAreRenewedAfterOwnCommitsAndThoseOfAnotherConnection)
{
    auto db = PotentiallyMutableDatabase::open(storetest::storePath());
    std::vector<std::shared_ptr<const CombinedProjectsHolder>> seen;
    std::vector<std::shared_ptr<const FiltersHolder>> filters;
    platform::rx::DisposeBag bag;
    db->relays()
        .combinedProjectsHolder()
        .asObservable()
        .subscribe([&](const auto& h) { seen.push_back(h); })
        .disposed(bag);
    db->relays()
        .filtersHolder()
        .asObservable()
        .subscribe([&](const auto& h) { filters.push_back(h); })
        .disposed(bag);
    ASSERT_EQ(seen.size(), 1u) << "the holder at subscription";
    ASSERT_TRUE(seen[0]);
    EXPECT_TRUE(seen[0]->projectsByID().isEmpty());

    db->mutate([](DatabaseMutator& m) {
        m.insertProject(std::nullopt, QStringLiteral("Mine"), std::nullopt, {}, 1, false, {}, {});
    });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return seen.size() == 2; }, kPatienceMs));
    EXPECT_EQ(seen[1]->projectsByID().size(), 1);
    EXPECT_EQ(filters.size(), 1u) << "a commit that did not touch filters renews no filters holder";

    // The tracker's process writes through a connection of its own.
    auto other = PotentiallyMutableDatabase::open(storetest::storePath());
    other->mutate([](DatabaseMutator& m) {
        m.insertProject(std::nullopt, QStringLiteral("Tracker's"), std::nullopt, {}, 1, false, {}, {});
    });
    db->checkForExternalChanges();
    ASSERT_TRUE(zelmor::test::waitUntil(
        [&] { return seen.size() >= 3 && seen.back()->projectsByID().size() == 2; }, kPatienceMs));
}

TEST(RelaysTest, ObservedNotificationsGiveOneValueAtOnceAndOnePerPost)
{
    int values = 0;
    auto subscription =
        observeNotifications({QStringLiteral("A"), QStringLiteral("B")}).subscribe([&](auto) { ++values; });
    EXPECT_EQ(values, 1);
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("A"));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("B"));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("C"));
    EXPECT_EQ(values, 3);
    subscription.dispose();
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("A"));
    EXPECT_EQ(values, 3);

    auto db = PotentiallyMutableDatabase::open(storetest::storePath());
    int changes = 0;
    auto entries =
        observeNotifications({QString::fromLatin1(StoreNotifications::taskActivityDidChangeProperties)})
            .subscribe([&](auto) { ++changes; });
    db->addChangeObserver([](const QSet<QString>&) {});
    db->mutate([](DatabaseMutator& m) { m.insertFilter(QStringLiteral("F"), std::nullopt, false, {}); });
    EXPECT_EQ(changes, 1);
    db->mutate([](DatabaseMutator& m) {
        TaskActivity t;
        t.startDate = 0;
        m.insertTaskActivity(t);
    });
    EXPECT_EQ(changes, 2);
    entries.dispose();
}
