#include "tests/tracker/TrackerTestSupport.h"

#include "tracker/ZRStoreErrorPresenter.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreError.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/InfoLogger.h"
#include "platform/notifications/InMemoryBackend.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/ui/StatusItem.h"

#include <SQLiteCpp/Database.h>

using namespace tracker_test;

namespace {

bool insertActivity(ZelmorDatabase::PotentiallyMutableDatabase& db)
{
    return db.mutateOrPresentError(__FILE__, __LINE__, [](ZelmorDatabase::DatabaseMutator& m) {
        ZelmorDatabase::AppActivity activity;
        activity.startDate = 1000;
        activity.endDate = 1005;
        activity.bundleIdentifier = QStringLiteral("org.kde.kate");
        m.insertAppActivity(activity);
    });
}

} // namespace

// A full disk fails every commit of the loop, every few seconds: the user hears
// of it once, sees it on the status item while it lasts, and hears again only of
// a new failure after the store worked in between.
TEST_F(TrackerTest, AStoreFailureIsNotifiedOnceAndMarksTheItemUntilAWriteGoesThrough)
{
    auto backend = std::make_shared<platform::notifications::InMemoryBackend>();
    platform::notifications::NotificationCenter::shared().setBackend(backend);
    start();
    const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(delegate->statusItem());
    const int before = backend->deliveries().size();

    SQLite::Database other(QFile::encodeName(wrapper->db()->path()).toStdString(), SQLite::OPEN_READWRITE);
    const auto setFull = [&](bool full) {
        other.exec(full ? "CREATE TRIGGER full BEFORE INSERT ON app_activities"
                          " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"
                        : "DROP TRIGGER full");
    };

    setFull(true);
    for (int commit = 0; commit < 20; ++commit)
        EXPECT_FALSE(insertActivity(*wrapper->db()));
    ASSERT_EQ(backend->deliveries().size(), before + 1);
    const auto& notification = backend->deliveries().constLast().notification;
    EXPECT_EQ(notification.title, QStringLiteral("Zelmor cannot save your activities"));
    EXPECT_TRUE(notification.body.contains(QStringLiteral("saved as soon as the store works again")));
    EXPECT_TRUE(notification.body.contains(
        QLocale().toString(qulonglong(ZelmorUI::InfoLogger::maximumPendingRecords))))
        << "the notification names how much is kept";
    EXPECT_TRUE(delegate->statusItem()->title().startsWith(QStringLiteral("⚠")));
    EXPECT_TRUE(
        delegate->statusItem()->toolTip().startsWith(QStringLiteral("Activities are not being saved")));
    delegate->updateStatusItemProperties(); // the periodic refresh keeps the mark
    EXPECT_TRUE(delegate->statusItem()->title().startsWith(QStringLiteral("⚠")));

    setFull(false);
    EXPECT_TRUE(insertActivity(*wrapper->db()));
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return !delegate->storeErrorPresenter()->isFailing(); }));
    EXPECT_FALSE(delegate->statusItem()->title().contains(QStringLiteral("⚠")));
    EXPECT_EQ(backend->deliveries().size(), before + 1) << "recovery is shown on the item, not notified";

    setFull(true);
    EXPECT_FALSE(insertActivity(*wrapper->db()));
    EXPECT_EQ(backend->deliveries().size(), before + 2);
}

TEST(ZRStoreErrorPresenter, ARefusedChangeIsToldEachTimeWithoutMarkingTheStore)
{
    QList<platform::notifications::Notification> shown;
    ZRStoreErrorPresenter presenter([&](const platform::notifications::Notification& n) { shown << n; });
    const auto refused = ZelmorDatabase::StoreError::invalidValue(QStringLiteral("end before start"));
    presenter.presentError(refused);
    presenter.presentError(refused);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].body, refused.message());
    EXPECT_FALSE(presenter.isFailing());
    EXPECT_EQ(presenter.decoratedTitle(QStringLiteral("1:05")), QStringLiteral("1:05"));
    // A write after the store closed for quitting is only logged.
    presenter.presentError(ZelmorDatabase::StoreError(ZelmorDatabase::StoreError::Kind::closed,
                                                      QStringLiteral("Your change could not be saved.")));
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(TrackerTest, AStoreThatCannotBeOpenedAtStartIsNotifiedAndLeftAsItIs)
{
    auto backend = std::make_shared<platform::notifications::InMemoryBackend>();
    platform::notifications::NotificationCenter::shared().setBackend(backend);
    const QString path = ZelmorUI::DatabaseWrapper::defaultStorePath();
    const QByteArray foreign = QByteArray("someone else's file ").repeated(200);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(foreign);
    }
    start();
    EXPECT_FALSE(ZelmorUI::DatabaseWrapper::sharedInstance());
    ASSERT_EQ(backend->deliveries().size(), 1);
    EXPECT_TRUE(backend->deliveries()[0].notification.body.contains(path));
    EXPECT_TRUE(delegate->storeErrorPresenter()->isFailing());
    ASSERT_TRUE(delegate->statusItem());
    EXPECT_TRUE(delegate->statusItem()->title().startsWith(QStringLiteral("⚠")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == foreign);
}
