#include "components/ui/ActivityPasteboard.h"

#include "components/ui/FlatActivityGroup.h"
#include "platform/ui/Pasteboard.h"

#include <gtest/gtest.h>

using platform::ui::Pasteboard;
using ZelmorDatabase::Predicate;
using ZelmorUI::ActivityPasteboard;
using ZelmorUI::ActivityReference;
using ZelmorUI::ActivityType;

namespace {

TEST(ActivityPasteboardTest, EveryPartRoundTripsThroughAPasteboard)
{
    ActivityPasteboard::Contents contents;
    contents.text = QStringLiteral("Mail\t1h 5m\nSafari — «Docs»\t3m");
    contents.urls = {QUrl(QStringLiteral("https://example.org/a?b=c")), QUrl::fromLocalFile("/tmp/x y.txt")};
    contents.activities = {{ActivityType::applicationActivity, 12},
                           {ActivityType::timeEntry, 7},
                           {ActivityType::applicationActivity, std::numeric_limits<int64_t>::max()}};
    contents.predicate =
        Predicate::anyOf({Predicate::comparison(Predicate::Field::application, Predicate::Operator::equals,
                                                QStringLiteral("org.mozilla.firefox")),
                          Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                                QStringLiteral("Docs"))});

    Pasteboard pasteboard;
    ASSERT_TRUE(ActivityPasteboard::write(contents, pasteboard));
    EXPECT_EQ(pasteboard.types().size(), 4);
    const ActivityPasteboard::Contents read = ActivityPasteboard::read(pasteboard);
    EXPECT_EQ(read.text, contents.text);
    EXPECT_EQ(read.urls, contents.urls);
    EXPECT_EQ(read.activities, contents.activities);
    EXPECT_EQ(read.predicate, contents.predicate);
}

TEST(ActivityPasteboardTest, EmptyContentsWriteNothing)
{
    Pasteboard pasteboard;
    EXPECT_FALSE(ActivityPasteboard::write({}, pasteboard));
    EXPECT_TRUE(pasteboard.types().isEmpty());
}

TEST(ActivityPasteboardTest, ActivitiesReaderRefusesAnythingNotExactlyTheFormat)
{
    EXPECT_EQ(ActivityPasteboard::readActivities(R"({"version":1,"activities":[]})"),
              std::vector<ActivityReference>{});
    const char* const refused[] = {
        "",
        "null",
        "[]",
        R"({"version":2,"activities":[]})",
        R"({"version":"1","activities":[]})",
        R"({"version":1.5,"activities":[]})",
        R"({"activities":[]})",
        R"({"version":1,"activities":{}})",
        R"({"version":1,"activities":[],"extra":0})",
        R"({"version":1,"activities":[{"kind":"applicationActivity"}]})",
        R"({"version":1,"activities":[{"kind":"appActivity","id":"1"}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":1}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":"-1"}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":"0"}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":"012"}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":" 12"}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":"9223372036854775808"}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":"1","x":0}]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":"1"},7]})",
        R"({"version":1,"activities":[{"kind":"timeEntry","id":"1"})",
    };
    for (const char* input : refused)
        EXPECT_FALSE(ActivityPasteboard::readActivities(QByteArray(input))) << input;
}

TEST(ActivityPasteboardTest, OversizedOrMalformedPartsAreRefusedWhole)
{
    ActivityPasteboard::registerTypes();
    // Just above the one limit: refused however well-formed.
    QByteArray oversized = R"({"version":1,"activities":[)";
    const QByteArray entry = R"({"kind":"timeEntry","id":"1"},)";
    while (oversized.size() <= ActivityPasteboard::maximumSize)
        oversized += entry;
    oversized.chop(1);
    oversized += "]}";
    EXPECT_FALSE(ActivityPasteboard::readActivities(oversized));

    EXPECT_FALSE(ActivityPasteboard::readPredicate("{\"version\":1"));
    EXPECT_FALSE(ActivityPasteboard::readPredicate("\xff\xfe"));
    EXPECT_FALSE(ActivityPasteboard::readPlainText("caf\xc3"));
    EXPECT_FALSE(ActivityPasteboard::readUrlList("https://example.org/\r\nrelative/path\r\n"));

    // A foreign drop with a malformed part: that part reads as absent, the rest stays.
    QMimeData data;
    data.setData(ActivityPasteboard::activitiesType, R"({"version":9,"activities":[]})");
    data.setData(QStringLiteral("text/plain"), "Mail");
    const auto reading = Pasteboard::forReading(&data);
    const ActivityPasteboard::Contents read = ActivityPasteboard::read(*reading);
    EXPECT_TRUE(read.activities.empty());
    EXPECT_EQ(read.text, QStringLiteral("Mail"));
}

TEST(ActivityPasteboardTest, AYearOfActivitiesFitsUnderTheLimit)
{
    std::vector<ActivityReference> year;
    for (int64_t id = 1; id <= 400000; ++id)
        year.push_back(
            {id % 10 ? ActivityType::applicationActivity : ActivityType::timeEntry, id + 1'000'000'000});
    const QByteArray encoded = ActivityPasteboard::encodeActivities(year);
    EXPECT_LT(encoded.size(), ActivityPasteboard::maximumSize);
    EXPECT_EQ(ActivityPasteboard::readActivities(encoded), year);
}

} // namespace

namespace {

ZelmorUI::ActivityWrapper appActivity(int64_t id, std::optional<QString> path, bool isPrivate = false)
{
    ZelmorDatabase::AppActivityWithStrings value;
    value.activity.id = id;
    value.activity.startDate = 0;
    value.activity.endDate = 60;
    value.activity.bundleIdentifier = QStringLiteral("org.mozilla.firefox");
    value.activity.path = path;
    value.activity.isPrivate = isPrivate;
    return value;
}

// Rows of two applications sharing an activity: each activity once, the pages
// and documents as URLs but never a private one, the two rules OR'd into one.
TEST(ActivityPasteboardTest, RowsCarryTheirActivitiesAddressesAndOneRule)
{
    using ZelmorUI::FlatAppActivityGroup;
    using Kind = ZelmorUI::FlatAppActivityGroupingModeNodeType::Kind;
    ZelmorDatabase::TaskActivity entry;
    entry.id = 9;
    const FlatAppActivityGroup firefox(
        {Kind::application, QStringLiteral("org.mozilla.firefox"), std::nullopt, {}},
        {appActivity(1, QStringLiteral("https://example.org/a")),
         appActivity(2, QStringLiteral("https://secret.example/"), true),
         appActivity(3, QStringLiteral("/home/u/Report.odt")), appActivity(4, QStringLiteral("not a url"))},
        {}, 240);
    const FlatAppActivityGroup mail(
        {Kind::application, QStringLiteral("org.gnome.Evolution"), std::nullopt, {}},
        {appActivity(1, QStringLiteral("https://example.org/a")), entry}, {}, 60);
    const ActivityPasteboard::Contents contents = ActivityPasteboard::contentsForItems({&firefox, &mail});
    EXPECT_EQ(contents.activities, (std::vector<ActivityReference>{{ActivityType::applicationActivity, 1},
                                                                   {ActivityType::applicationActivity, 2},
                                                                   {ActivityType::applicationActivity, 3},
                                                                   {ActivityType::applicationActivity, 4},
                                                                   {ActivityType::timeEntry, 9}}));
    EXPECT_EQ(contents.urls, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/a")),
                                          QUrl::fromLocalFile(QStringLiteral("/home/u/Report.odt"))}));
    ASSERT_TRUE(contents.predicate);
    EXPECT_EQ(contents.predicate->kind(), Predicate::Kind::orPredicate);
    EXPECT_EQ(contents.predicate->subpredicates().size(), 2u);
    EXPECT_EQ(contents.text.count(QLatin1Char('\n')), 2);

    Pasteboard pasteboard;
    EXPECT_TRUE(ActivityPasteboard::writeItems({&firefox, &mail}, pasteboard));
    EXPECT_EQ(ActivityPasteboard::read(pasteboard).activities, contents.activities);
    EXPECT_FALSE(ActivityPasteboard::writeItems({}, pasteboard));
}

} // namespace
