#include "components/ui/ZelmorsImporter.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreError.h"

#include "tests/components/database/RecordingErrorPresenter.h"
#include "tests/components/database/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace ZelmorUI;
using namespace ZelmorDatabase;

namespace {

const DateRangeHolder kAllTime{-1e12, 1e12};

struct ZelmorsImporterTest : testing::Test {
    std::shared_ptr<RecordingErrorPresenter> presenter = RecordingErrorPresenter::install();
    QString backupPath = zelmor::test::testHome() + QStringLiteral("/My data?mode=rw#x.zelmorsbackup");
    std::shared_ptr<PotentiallyMutableDatabase> target =
        PotentiallyMutableDatabase::open(storetest::storePath(QStringLiteral("Target.sqlite")));

    void SetUp() override
    {
        auto source = PotentiallyMutableDatabase::open(storetest::storePath(QStringLiteral("Source.sqlite")));
        source->mutate([](DatabaseMutator& m) {
            const auto device = m.currentDevice();
            const Project client = m.insertProject(std::nullopt, QStringLiteral("Client"), std::nullopt,
                                                   QStringLiteral("#aa0000"), 1, false, std::nullopt, {});
            const Project site = m.insertProject(
                std::nullopt, QStringLiteral("Site"), client.id, QStringLiteral("#00aa00"), 1, false,
                Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                      QStringLiteral("css"))
                    .toJSON(),
                {});
            m.insertFilter(QStringLiteral("Evenings"), std::nullopt, false, {});
            for (int i = 0; i < 3; ++i) {
                AppActivity a = storetest::activity(100 * i, 100 * i + 50, QStringLiteral("main.css — 東京"));
                a.deviceID = device.id;
                m.insertAppActivity(a);
            }
            TaskActivity t;
            t.startDate = 0;
            t.endDate = 60;
            t.title = QStringLiteral("Review");
            t.projectID = site.id;
            m.insertTaskActivity(t);
        });
        source->writeBackup(backupPath);
    }

    bool import(const QString& path)
    {
        return target->mutateOrPresentError(
            __FILE__, __LINE__, [&](DatabaseMutator& m) { ZelmorsImporter::importFromPackage(m, path); });
    }

    int rowCount() const
    {
        return target->read([](SQLite::Database& c) {
            return c
                .execAndGet("SELECT (SELECT count(*) FROM projects) + (SELECT count(*) FROM filters) +"
                            " (SELECT count(*) FROM app_activities) + (SELECT count(*) FROM task_activities)")
                .getInt();
        });
    }
};

} // namespace

TEST_F(ZelmorsImporterTest, GoodBackupImportsOnceWithItsTreeAndAssignments)
{
    ASSERT_TRUE(import(backupPath)) << presenter->errors.back().logText().toStdString();
    const auto activities = target->appActivities(kAllTime);
    ASSERT_EQ(activities.size(), 3u);
    const auto tree = target->projectTree();
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_EQ(tree[0].children.size(), 1u);
    const Project& site = tree[0].children[0].project;
    EXPECT_EQ(site.title, QStringLiteral("Site"));
    EXPECT_EQ(activities[0].windowTitle, QStringLiteral("main.css — 東京"));
    EXPECT_EQ(activities[0].projectID, site.id) << "the imported rule assigns them";
    const auto entries = target->taskActivities(kAllTime);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].projectID, site.id);

    const int afterFirst = rowCount();
    ASSERT_TRUE(import(backupPath));
    EXPECT_EQ(rowCount(), afterFirst) << "a second import adds nothing";
    EXPECT_TRUE(presenter->errors.empty());
}

TEST_F(ZelmorsImporterTest, BadFilesChangeNothingAndArePresented)
{
    const QString home = zelmor::test::testHome();
    const QString link = home + QStringLiteral("/link.zelmorsbackup");
    ASSERT_TRUE(QFile::link(backupPath, link));

    const QString newer = home + QStringLiteral("/newer.zelmorsbackup");
    ASSERT_TRUE(QFile::copy(backupPath, newer));
    {
        SQLite::Database c(newer.toStdString(), SQLite::OPEN_READWRITE);
        c.exec("PRAGMA user_version = 99");
    }
    const QString newerFormat = home + QStringLiteral("/newer-format.zelmorsbackup");
    ASSERT_TRUE(QFile::copy(backupPath, newerFormat));
    {
        SQLite::Database c(newerFormat.toStdString(), SQLite::OPEN_READWRITE);
        c.exec("UPDATE zelmors_backup SET version = 2");
    }
    const QString plainStore = home + QStringLiteral("/store.zelmorsbackup");
    ASSERT_TRUE(QFile::copy(storetest::storePath(QStringLiteral("Source.sqlite")), plainStore));

    const QString text = home + QStringLiteral("/text.zelmorsbackup");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SELECT * FROM projects; -- not a database\n");
    }
    const QString damaged = home + QStringLiteral("/damaged.zelmorsbackup");
    ASSERT_TRUE(QFile::copy(backupPath, damaged));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 4 * 4096);
        f.seek(2 * 4096);
        f.write(QByteArray(2 * 4096, '\xA5'));
    }

    const std::pair<const char*, QString> refused[] = {
        {"a link", link},
        {"a newer store version", newer},
        {"a newer backup format", newerFormat},
        {"a store that is no backup", plainStore},
        {"not SQLite", text},
        {"damaged", damaged},
        {"missing", home + QStringLiteral("/missing.zelmorsbackup")},
        {"a folder", home},
    };
    const QByteArray before = storetest::fileBytes(backupPath);
    for (const auto& [name, path] : refused) {
        presenter->errors.clear();
        EXPECT_FALSE(import(path)) << name;
        ASSERT_EQ(presenter->errors.size(), 1u) << name;
        EXPECT_EQ(presenter->errors[0].kind(), StoreError::Kind::importFailed) << name;
        EXPECT_EQ(rowCount(), 0) << name;
    }
    EXPECT_EQ(storetest::fileBytes(backupPath), before) << "the backup is only read";
}
