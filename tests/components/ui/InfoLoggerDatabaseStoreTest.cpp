#include "components/ui/InfoLoggerDatabaseStore.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/DatabaseWrapper.h"

#include <gtest/gtest.h>

using namespace ZelmorUI;

namespace {

const QDateTime t0 = QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);

double ref(const QDateTime& t)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(t);
}

} // namespace

TEST(InfoLoggerDatabaseStore, InsertsNewRecordsAndMovesTheEndOfWrittenOnes)
{
    auto wrapper = DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    InfoLoggerDatabaseStore store;
    ASSERT_TRUE(store.isAvailable());

    InfoLoggerActivityRecord editor;
    editor.start = t0;
    editor.end = t0.addSecs(5);
    editor.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    editor.applicationName = QStringLiteral("Text Editor");
    editor.windowTitle = QStringLiteral("notes.txt");
    editor.documentPath = QStringLiteral("file:///home/user/notes.txt");
    editor.pathComponents = QStringList{QStringLiteral("home"), QStringLiteral("notes.txt")};
    InfoLoggerActivityRecord browser;
    browser.start = t0.addSecs(5);
    browser.end = t0.addSecs(7);
    browser.bundleIdentifier = QStringLiteral("firefox");
    browser.privateActivity = true;

    std::vector<InfoLoggerActivityRecord*> batch{&editor, &browser};
    ASSERT_TRUE(store.commit(batch));
    ASSERT_TRUE(editor.storeIdentifier);
    ASSERT_TRUE(browser.storeIdentifier);

    browser.end = t0.addSecs(12);
    std::vector<InfoLoggerActivityRecord*> update{&browser};
    ASSERT_TRUE(store.commit(update));

    const auto rows = wrapper->db()->appActivities({ref(t0), ref(t0.addSecs(60))});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, *editor.storeIdentifier);
    EXPECT_EQ(rows[0].startDate, ref(t0));
    EXPECT_EQ(rows[0].endDate, ref(t0.addSecs(5)));
    EXPECT_EQ(rows[0].bundleIdentifier, QStringLiteral("org.gnome.TextEditor"));
    EXPECT_EQ(rows[0].applicationName, QStringLiteral("Text Editor"));
    EXPECT_EQ(rows[0].windowTitle, QStringLiteral("notes.txt"));
    EXPECT_EQ(rows[0].path, QStringLiteral("file:///home/user/notes.txt"));
    EXPECT_EQ(rows[0].pathComponents, (QStringList{QStringLiteral("home"), QStringLiteral("notes.txt")}));
    EXPECT_TRUE(rows[0].deviceID.has_value());
    EXPECT_EQ(rows[1].endDate, ref(t0.addSecs(12)));
    EXPECT_TRUE(rows[1].isPrivate);
}

TEST(InfoLoggerDatabaseStore, WithoutAStoreNothingIsWrittenAndNoIdentifierAssigned)
{
    InfoLoggerDatabaseStore store([] { return nullptr; });
    EXPECT_FALSE(store.isAvailable());
    InfoLoggerActivityRecord record;
    record.start = t0;
    record.end = t0;
    std::vector<InfoLoggerActivityRecord*> batch{&record};
    EXPECT_FALSE(store.commit(batch));
    EXPECT_FALSE(record.storeIdentifier);
}
