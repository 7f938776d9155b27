#include "platform/ui/Pasteboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using platform::ui::Pasteboard;

namespace {

const QString activityRows = QStringLiteral("application/x-zelmor-test-activity-rows");
const QString source = QStringLiteral("application/x-zelmor-test-source");

// A strict decoder: a JSON object with an array of integer identifiers.
bool isActivityRows(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    const QJsonValue ids = document.object().value("ids");
    if (!ids.isArray()) return false;
    for (const QJsonValue& id : ids.toArray())
        if (!id.isDouble()) return false;
    return true;
}

class PasteboardFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Pasteboard::registerType(activityRows, 1024, isActivityRows);
        Pasteboard::registerType(source, 64, {});
    }
    void SetUp() override { Pasteboard::useInMemoryGeneralPasteboard(true); }
    void TearDown() override { Pasteboard::useInMemoryGeneralPasteboard(false); }
};

} // namespace

TEST_F(PasteboardFixture, CopyWritesTheTypedFormatsAndReadsThemBack)
{
    Pasteboard& general = Pasteboard::general();
    general.clearContents();
    ASSERT_TRUE(general.setData(activityRows, R"({"ids":[3,5]})"));
    ASSERT_TRUE(general.setString("Writing the report"));
    ASSERT_TRUE(general.setData(source, "info.vantorex.Zelmor2"));
    EXPECT_EQ(general.types(), QStringList({activityRows, Pasteboard::plainTextType, source}));
    EXPECT_EQ(general.data(activityRows), QByteArray(R"({"ids":[3,5]})"));
    EXPECT_EQ(general.string(), QString("Writing the report"));

    // What a drag carries reads the same through a drop.
    std::unique_ptr<QMimeData> carried(general.makeMimeData());
    const std::unique_ptr<Pasteboard> dropped = Pasteboard::forReading(carried.get());
    EXPECT_EQ(dropped->data(source), QByteArray("info.vantorex.Zelmor2"));
    EXPECT_FALSE(dropped->setString("a drop cannot be written"));

    general.clearContents();
    EXPECT_TRUE(general.types().isEmpty());
}

TEST_F(PasteboardFixture, ForeignContentIsFilteredAndRefused)
{
    QMimeData foreign;
    foreign.setData("application/x-unknown", "ignored");
    foreign.setData(activityRows, R"({"ids":["DROP TABLE"]})");
    foreign.setData(source, QByteArray(65, 'x'));
    foreign.setData(Pasteboard::plainTextType, QByteArray("\xff\xfe not utf-8"));
    foreign.setData(Pasteboard::urlListType, "https://example.org/a\r\nnot a url with spaces\r\n");
    const std::unique_ptr<Pasteboard> dropped = Pasteboard::forReading(&foreign);

    // Unknown formats are not even listed; the known ones are there but refused.
    EXPECT_FALSE(dropped->types().contains("application/x-unknown"));
    EXPECT_FALSE(dropped->data("application/x-unknown"));
    EXPECT_FALSE(dropped->data(activityRows)); // malformed
    EXPECT_FALSE(dropped->data(source));       // over its size limit
    EXPECT_FALSE(dropped->string());           // not UTF-8
    EXPECT_TRUE(dropped->urls().isEmpty());    // one bad line spoils the list

    // Writing is held to the same rules.
    Pasteboard memory;
    EXPECT_FALSE(memory.setData("application/x-unknown", "x"));
    EXPECT_FALSE(memory.setData(activityRows, "{}"));
    EXPECT_FALSE(memory.setData(source, QByteArray(65, 'x')));
    EXPECT_FALSE(memory.setUrls({QUrl("relative/path")}));
    EXPECT_TRUE(memory.types().isEmpty());
}

TEST_F(PasteboardFixture, UrlListsRoundTripWithComments)
{
    Pasteboard memory;
    ASSERT_TRUE(
        memory.setUrls({QUrl("https://example.org/report?a=1"), QUrl::fromLocalFile("/tmp/report.csv")}));
    EXPECT_EQ(memory.urls(),
              QList<QUrl>({QUrl("https://example.org/report?a=1"), QUrl::fromLocalFile("/tmp/report.csv")}));

    QMimeData foreign;
    foreign.setData(Pasteboard::urlListType, "# a comment\r\nhttps://example.org/\nfile:///tmp/x\r\n");
    EXPECT_EQ(Pasteboard::forReading(&foreign)->urls(),
              QList<QUrl>({QUrl("https://example.org/"), QUrl("file:///tmp/x")}));
}

TEST(Pasteboard, TheGeneralPasteboardIsTheClipboard)
{
    Pasteboard::useInMemoryGeneralPasteboard(false);
    Pasteboard& general = Pasteboard::general();
    general.clearContents();
    ASSERT_TRUE(general.setString("to another program"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "to another program");
    QGuiApplication::clipboard()->setText("from another program");
    EXPECT_EQ(general.string(), QString("from another program"));
}
