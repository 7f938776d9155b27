#include "components/ui/StatusItemInfoProvider.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/FakeShortcutTransformer.h"
#include "components/ui/FakeShortcutWithExtraShiftTransformer.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/StatusItemPresenter.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

using namespace ZelmorUI;

namespace {

const QTimeZone berlin("Europe/Berlin");

double ref(const QDateTime& t)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(t);
}

class RecordingPresenter : public StatusItemPresenter {
public:
    void updateStatusItemProperties() override { ++updates; }
    void updateSyncStatusItemWithTitle(const std::optional<QString>& title) override { syncTitle = title; }
    int updates = 0;
    std::optional<QString> syncTitle;
};

} // namespace

TEST(StatusItemInfoProvider, ShowsTodaysTrackedTimeAndProductivityScore)
{
    auto wrapper = DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    const QDateTime now(QDate(2024, 5, 6), QTime(15, 0), berlin);
    ASSERT_TRUE(
        wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            const auto focused = m.insertProject(std::nullopt, QStringLiteral("Focus"), std::nullopt,
                                                 QStringLiteral("#00aa00"), 1.0, false, std::nullopt, {});
            const auto distracted = m.insertProject(std::nullopt, QStringLiteral("Social"), std::nullopt,
                                                    QStringLiteral("#aa0000"), -1.0, false, std::nullopt, {});
            auto add = [&](QDateTime start, int seconds, std::optional<int64_t> project) {
                ZelmorDatabase::AppActivity a;
                a.startDate = ref(start);
                a.endDate = ref(start.addSecs(seconds));
                a.bundleIdentifier = QStringLiteral("org.example.App");
                a.projectID = project;
                m.insertAppActivity(a);
            };
            // From 23:30 yesterday to 00:30 today: only the half hour after midnight counts.
            add(QDateTime(QDate(2024, 5, 5), QTime(23, 30), berlin), 3600, std::nullopt);
            add(QDateTime(QDate(2024, 5, 6), QTime(9, 0), berlin), 3 * 3600, focused.id); // 3 h at +1
            add(QDateTime(QDate(2024, 5, 6), QTime(13, 0), berlin), 3600, distracted.id); // 1 h at -1
            add(QDateTime(QDate(2024, 5, 7), QTime(9, 0), berlin), 3600, focused.id);     // tomorrow
        }));

    StatusItemInfoProvider provider;
    provider.setClock([&] { return now.toUTC(); });
    provider.setTimeZone(berlin);
    const auto summary = provider.summary();
    EXPECT_DOUBLE_EQ(summary.trackedToday, 4.5 * 3600);
    ASSERT_TRUE(summary.productivityScore);
    EXPECT_DOUBLE_EQ(*summary.productivityScore, 0.5);
    EXPECT_FALSE(summary.runningTimer);

    auto item = platform::ui::StatusBar::systemStatusBar().statusItemWithLength(
        platform::ui::StatusItem::variableLength);
    platform::ui::MenuItem score, task;
    provider.updateStatusItem(item, &score, &task);
    EXPECT_EQ(item->title(), QStringLiteral("4:30"));
    EXPECT_EQ(score.title(), QStringLiteral("Productivity Score: 50%"));
    EXPECT_EQ(task.title(), QStringLiteral("No Timer Running"));

    // A running timer takes the item's title.
    OngoingTaskActivityManager manager;
    ASSERT_TRUE(
        manager.startTaskActivity({.title = QStringLiteral("Writing"), .start = now.addSecs(-83 * 60)}));
    provider.updateStatusItem(item, &score, &task);
    EXPECT_EQ(item->title(), QStringLiteral("1:23"));
    EXPECT_EQ(task.title(), QStringLiteral("Timer: Writing (1:23)"));

    provider.setStatusItemHighlighted(true);
    EXPECT_TRUE(item->isHighlighted());
}

TEST(StatusItemInfoProvider, RequestsAreCoalescedAndSyncIsNotSetUp)
{
    StatusItemInfoProvider provider([] { return nullptr; });
    RecordingPresenter presenter;
    provider.setPresenter(&presenter);
    provider.dispatchStatusUpdateRequest();
    provider.dispatchStatusUpdateRequest();
    provider.dispatchStatusUpdateRequest(0.01);
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return presenter.updates >= 1; }));
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(presenter.updates, 1);

    platform::ui::MenuItem sync(QStringLiteral("Sync Status"), QStringLiteral("syncStatus:"));
    provider.prepareSyncStatusMenuItem(&sync);
    EXPECT_EQ(sync.title(), QStringLiteral("Sync is not set up"));
    EXPECT_EQ(presenter.syncTitle, QStringLiteral("Sync is not set up"));

    // Without a store the summary is empty rather than an error.
    EXPECT_EQ(provider.summary().trackedToday, 0);
    provider.setPresenter(nullptr);
}

TEST(StatusItemInfoProvider, DurationsAreHoursAndMinutes)
{
    const std::pair<double, const char*> cases[] = {{0, "0:00"},          {59.9, "0:00"},
                                                    {60, "0:01"},         {83 * 60 + 59, "1:23"},
                                                    {25 * 3600, "25:00"}, {-5, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StatusItemInfoProvider::formatDuration(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(FakeShortcutTransformer, StoredDictionaryBecomesAShortcutAndTheSecondAddsShift)
{
    const QVariantMap ctrlT{{QStringLiteral("keyCode"), qint64(Qt::Key_T)},
                            {QStringLiteral("modifierFlags"), qint64(Qt::ControlModifier)}};
    const QVariantMap shiftT{
        {QStringLiteral("keyCode"), qint64(Qt::Key_T)},
        {QStringLiteral("modifierFlags"), qint64(Qt::ControlModifier | Qt::ShiftModifier)}};
    const auto& plain = FakeShortcutTransformer::sharedInstance();
    const auto& shifted = FakeShortcutWithExtraShiftTransformer::sharedInstance();

    const auto a = plain.transformedValue(ctrlT);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->keyCode, Qt::Key_T);
    EXPECT_EQ(a->modifierFlags, Qt::ControlModifier);
    const auto b = shifted.transformedValue(ctrlT);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->modifierFlags, Qt::ControlModifier | Qt::ShiftModifier);
    // With Shift stored already the edit shortcut would be the start shortcut itself.
    EXPECT_FALSE(shifted.transformedValue(shiftT));
    for (const QVariant& junk : {QVariant(), QVariant(QStringLiteral("ctrl+t")), QVariant(QVariantMap{})}) {
        EXPECT_FALSE(plain.transformedValue(junk));
        EXPECT_FALSE(shifted.valueTransformer()(junk));
    }
}
