#include "components/ui/UnfilteredActivityListViewModel.h"

#include "components/database/PotentiallyMutableDatabase.h"

#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/OperationQueue.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <mutex>

using namespace ZelmorUI;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivity;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::Device;
using ZelmorDatabase::PotentiallyMutableDatabase;
using ZelmorDatabase::TaskActivity;
using Model = UnfilteredActivityListViewModel;

namespace {

constexpr double kDay = 86400;
constexpr double kStart = 820454400;

DateRangeHolder day(int n)
{
    return {kStart + n * kDay, kStart + (n + 1) * kDay};
}

// A store with two devices: activities of both on day 1, of the first on day 2
// and 3, and a time entry on day 1.
class UnfilteredActivityListViewModelTest : public testing::Test {
protected:
    std::shared_ptr<PotentiallyMutableDatabase> db;
    Device here, laptop;
    BehaviorRelay<DateRangeHolder> range{day(1)};
    BehaviorRelay<Model::DeviceFilter> devices{std::nullopt};
    // The ranges the view model read, in order.
    std::shared_ptr<std::mutex> readsMutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<DateRangeHolder>> reads = std::make_shared<std::vector<DateRangeHolder>>();

    void SetUp() override
    {
        db = PotentiallyMutableDatabase::open(zelmor::test::testHome() + "/" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name() +
                                              ".sqlite");
        db->mutate([&](DatabaseMutator& m) {
            here = m.currentDevice();
            m.connection().exec(
                "INSERT INTO devices (uuid, name, created_at) VALUES ('laptop-uuid', 'Laptop', 0)");
            laptop = {m.connection().getLastInsertRowid(), QStringLiteral("laptop-uuid"),
                      QStringLiteral("Laptop"), 0};
            insert(m, day(1).startDate + 3600, here.id, QStringLiteral("Here"));
            insert(m, day(1).startDate + 7200, laptop.id, QStringLiteral("Laptop"));
            insert(m, day(2).startDate + 3600, here.id, QStringLiteral("Day two"));
            insert(m, day(3).startDate + 3600, here.id, QStringLiteral("Day three"));
            TaskActivity entry;
            entry.startDate = day(1).startDate + 3000;
            entry.endDate = day(1).startDate + 4000;
            entry.title = QStringLiteral("Meeting");
            m.insertTaskActivity(entry);
        });
    }

    static void insert(DatabaseMutator& m, double start, int64_t device, const QString& title)
    {
        AppActivity a;
        a.startDate = start;
        a.endDate = start + 600;
        a.bundleIdentifier = QStringLiteral("firefox-esr");
        a.applicationName = QStringLiteral("Firefox");
        a.windowTitle = title;
        a.deviceID = device;
        m.insertAppActivity(a);
    }

    Model::Reader countingReader()
    {
        return [db = db, reads = reads, mutex = readsMutex](const DateRangeHolder& r) {
            {
                std::lock_guard lock(*mutex);
                reads->push_back(r);
            }
            return Model::read(*db, r);
        };
    }
    std::vector<DateRangeHolder> readRanges()
    {
        std::lock_guard lock(*readsMutex);
        return *reads;
    }

    std::unique_ptr<Model> make(platform::OperationQueue* queue = nullptr,
                                platform::OperationQueue* prefetch = nullptr)
    {
        return std::make_unique<Model>(db, range.asDriver(), devices.asDriver(), queue, prefetch,
                                       countingReader());
    }
};

QStringList titles(const Model::AppActivities& holder)
{
    QStringList result;
    for (const auto& a : holder)
        result << a.activity.windowTitle.value_or(QString());
    return result;
}

} // namespace

TEST_F(UnfilteredActivityListViewModelTest, ReadsTheRangeAndFiltersByDevice)
{
    const auto model = make();
    std::optional<Model::AppActivities> before, normal;
    std::optional<Model::TaskActivities> tasks;
    platform::rx::DisposeBag bag;
    bag.insert(model->appActivitiesBeforeDeviceFilter().drive([&](const auto& v) { before = v; }));
    bag.insert(model->normalAppActivities().drive([&](const auto& v) { normal = v; }));
    bag.insert(model->normalTaskActivities().drive([&](const auto& v) { tasks = v; }));
    ASSERT_TRUE(before && normal && tasks);
    EXPECT_EQ(titles(*normal), (QStringList{"Here", "Laptop"}));
    EXPECT_EQ(normal->dateRange(), day(1));
    ASSERT_TRUE((*normal)[0].application);
    EXPECT_EQ((*normal)[0].applicationTitle(), QStringLiteral("Firefox"));
    ASSERT_EQ(tasks->size(), 1u);
    EXPECT_EQ((*tasks)[0].title, QStringLiteral("Meeting"));

    devices.accept(std::vector<Device>{laptop});
    EXPECT_EQ(titles(*normal), (QStringList{"Laptop"}));
    EXPECT_EQ(titles(*before), (QStringList{"Here", "Laptop"})) << "before the filter: every device";
    devices.accept(std::vector<Device>{});
    EXPECT_TRUE(normal->empty());
    EXPECT_EQ(readRanges(), std::vector<DateRangeHolder>{day(1)}) << "a new filter does not read again";
}

TEST_F(UnfilteredActivityListViewModelTest, ReadsAgainWhenTheStoreChangesActivitiesOrEntries)
{
    const auto model = make();
    std::optional<Model::AppActivities> normal;
    int deliveries = 0;
    platform::rx::DisposeBag bag;
    bag.insert(model->normalAppActivities().drive([&](const auto& v) {
        normal = v;
        ++deliveries;
    }));
    db->mutate(
        [&](DatabaseMutator& m) { insert(m, day(1).startDate + 9000, here.id, QStringLiteral("New")); });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return normal && normal->size() == 3; }));

    // A change that leaves the range as it was is read, but not delivered again.
    const int before = deliveries;
    const size_t readsBefore = readRanges().size();
    db->mutate(
        [&](DatabaseMutator& m) { insert(m, day(5).startDate, here.id, QStringLiteral("Elsewhere")); });
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return readRanges().size() > readsBefore; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, before);
}

// Ranges picked while earlier ones wait on the queue: only the newest is delivered,
// and the ones still queued are never read.
TEST_F(UnfilteredActivityListViewModelTest, OnlyTheNewestRangeIsDelivered)
{
    platform::OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    platform::DispatchSemaphore gate(0);
    queue.addOperation([&gate] { gate.wait(); });
    const auto model = make(&queue);
    std::vector<DateRangeHolder> delivered;
    platform::rx::DisposeBag bag;
    bag.insert(
        model->normalAppActivities().drive([&](const auto& v) { delivered.push_back(*v.dateRange()); }));
    range.accept(day(2));
    range.accept(day(3));
    gate.signal();
    queue.waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !delivered.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, std::vector<DateRangeHolder>{day(3)});
    EXPECT_EQ(readRanges(), std::vector<DateRangeHolder>{day(3)});
}

TEST_F(UnfilteredActivityListViewModelTest, NeighbouringRangesAreReadAheadAndShownWithoutAnotherRead)
{
    platform::OperationQueue queue, prefetch;
    const auto model = make(&queue, &prefetch);
    std::optional<Model::AppActivities> normal;
    platform::rx::DisposeBag bag;
    bag.insert(model->normalAppActivities().drive([&](const auto& v) { normal = v; }));
    range.accept(day(2));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return normal && normal->dateRange() == day(2); }));
    // The day before and the day after, each with a margin (day 1 itself may have
    // been read before day 2 replaced it).
    const auto readAhead = [&](bool before) {
        const auto r = readRanges();
        return std::any_of(r.begin(), r.end(), [&](const DateRangeHolder& h) {
            return h.duration() > kDay &&
                   (before ? h.endDate == day(2).startDate : h.startDate == day(2).endDate);
        });
    };
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return readAhead(true) && readAhead(false); }));
    prefetch.waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();
    const size_t readsBefore = readRanges().size();

    range.accept(day(3));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return normal && normal->dateRange() == day(3); }));
    EXPECT_EQ(titles(*normal), QStringList{"Day three"});
    EXPECT_EQ(*normal, Model::read(*db, day(3)).appActivities) << "the same as reading the range itself";
    const auto after = readRanges();
    ASSERT_GE(after.size(), readsBefore);
    EXPECT_EQ(std::count(after.begin(), after.end(), day(3)), 0) << "served from what was read ahead";
}

TEST_F(UnfilteredActivityListViewModelTest, RangesLongerThanAQuarterAreNotReadAhead)
{
    platform::OperationQueue queue, prefetch;
    range.accept({day(0).startDate, day(100).startDate});
    const auto model = make(&queue, &prefetch);
    std::optional<Model::AppActivities> normal;
    platform::rx::DisposeBag bag;
    bag.insert(model->normalAppActivities().drive([&](const auto& v) { normal = v; }));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return normal.has_value(); }));
    EXPECT_EQ(normal->size(), 4u);
    prefetch.waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(readRanges().size(), 1u);
}
