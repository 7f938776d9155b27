#include "components/legacy/HelperPreferences.h"
#include "tracker/calls/RunningCallDetector.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using CallMetadata = RunningCallDetector::CallMetadata;
using CallProperties = RunningCallDetector::CallProperties;

namespace {

const std::optional<QString> none;

CallMetadata metadata(std::optional<QString> serviceName, std::optional<QString> appName, bool separate,
                      std::optional<QString> meetingTitle = std::nullopt)
{
    return CallMetadata{std::move(serviceName), std::move(appName), std::move(meetingTitle), separate};
}

QString zoom()
{
    return QStringLiteral("Zoom");
}

QString someApp()
{
    return QStringLiteral("Some App");
}

} // namespace

// The two switches are read once per process, so each setting has a test of its own.

TEST(CallRecords, EffectiveServiceNameWithDefaultSwitches)
{
    struct Case {
        CallMetadata metadata;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {metadata(zoom(), none, false), zoom()},      {metadata(zoom(), someApp(), false), zoom()},
        {metadata(zoom(), someApp(), true), zoom()},  {metadata(none, someApp(), false), none},
        {metadata(none, someApp(), true), someApp()}, {metadata(none, none, false), none},
        {metadata(none, none, true), none},           {metadata(QString(), someApp(), false), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.metadata.effectiveServiceName(), c.expected)
            << c.metadata.serviceName.value_or(QStringLiteral("-")).toStdString() << " / "
            << c.metadata.appName.value_or(QStringLiteral("-")).toStdString() << " / "
            << c.metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately;
    }
}

TEST(CallRecords, EffectiveServiceNameWhenSeparateAssertionsAreAlwaysRequired)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setBool(
        true, QStringLiteral("RunningCallDetector_callDetectionAlwaysRequiresSeparateAudioAssertions"));
    EXPECT_EQ(metadata(zoom(), someApp(), false).effectiveServiceName(), none);
    EXPECT_EQ(metadata(zoom(), someApp(), true).effectiveServiceName(), zoom());
    EXPECT_EQ(metadata(none, someApp(), false).effectiveServiceName(), none);
    EXPECT_EQ(metadata(none, someApp(), true).effectiveServiceName(), someApp());
    EXPECT_EQ(metadata(zoom(), none, false).timeEntryTitle(), none);
}

TEST(CallRecords, EffectiveServiceNameWhenUnknownServicesNeedNoSeparateAssertions)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setBool(
        false, QStringLiteral(
                   "RunningCallDetector_callDetectionRequiresSeparateAudioAssertionsIfServiceNameUnknown"));
    EXPECT_EQ(metadata(none, someApp(), false).effectiveServiceName(), someApp());
    EXPECT_EQ(metadata(none, none, false).effectiveServiceName(), none);
    EXPECT_EQ(metadata(zoom(), someApp(), false).effectiveServiceName(), zoom());
    EXPECT_EQ(metadata(none, someApp(), false).timeEntryTitle(), QStringLiteral("Some App call"));
}

TEST(CallRecords, TimeEntryTitle)
{
    struct Case {
        CallMetadata metadata;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {metadata(zoom(), none, false), QStringLiteral("Zoom call")},
        {metadata(QStringLiteral("Teams"), none, false, QStringLiteral("Weekly planning")),
         QStringLiteral("Teams call: Weekly planning")},
        {metadata(zoom(), none, false, QString()), QStringLiteral("Zoom call: ")},
        {metadata(none, someApp(), false), none},
        {metadata(none, someApp(), true), QStringLiteral("Some App call")},
        {metadata(none, someApp(), false, QStringLiteral("Ignored")), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.metadata.timeEntryTitle(), c.expected);
}

TEST(CallRecords, JsonFormAndRoundTrip)
{
    const QDateTime startedAt = QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0, 125), Qt::UTC);
    const CallProperties bare{startedAt, startedAt.addMSecs(61500), metadata(none, none, false)};
    const QByteArray json = bare.encodedJSON();
    EXPECT_FALSE(json.contains('\n'));
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.keys(), (QStringList{QStringLiteral("lastSeen"), QStringLiteral("metadata"),
                                          QStringLiteral("startedAt")}));
    // 2024-05-01 09:30:00.125 UTC is 736248600.125 seconds after 2001-01-01.
    EXPECT_DOUBLE_EQ(object.value(QStringLiteral("startedAt")).toDouble(), 736248600.125);
    EXPECT_DOUBLE_EQ(object.value(QStringLiteral("lastSeen")).toDouble(), 736248661.625);
    EXPECT_EQ(object.value(QStringLiteral("metadata")).toObject(),
              (QJsonObject{{QStringLiteral("audioInAndOutAssertionsHaveBeenRecordedSeparately"), false}}));
    EXPECT_EQ(CallProperties::decodeJSON(json), bare);

    const CallProperties full{startedAt, startedAt.addSecs(3600),
                              metadata(QStringLiteral("Teams"), QStringLiteral("Microsoft Teams"), true,
                                       QStringLiteral("Weekly \"sync\" – ü"))};
    const QJsonObject fullMetadata =
        QJsonDocument::fromJson(full.encodedJSON()).object().value(QStringLiteral("metadata")).toObject();
    EXPECT_EQ(fullMetadata.value(QStringLiteral("serviceName")).toString(), QStringLiteral("Teams"));
    EXPECT_EQ(fullMetadata.value(QStringLiteral("appName")).toString(), QStringLiteral("Microsoft Teams"));
    EXPECT_EQ(CallProperties::decodeJSON(full.encodedJSON()), full);
}

TEST(CallRecords, DecodingAcceptsOptionalTextsAndIgnoresOtherKeys)
{
    const auto decoded = CallProperties::decodeJSON(
        R"({"startedAt": 100, "lastSeen": 160.5, "extra": [1],
            "metadata": {"appName": "Zoom", "meetingTitle": null, "other": 1,
                         "audioInAndOutAssertionsHaveBeenRecordedSeparately": true}})");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->startedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 1, 40), Qt::UTC));
    EXPECT_EQ(decoded->lastSeen, QDateTime(QDate(2001, 1, 1), QTime(0, 2, 40, 500), Qt::UTC));
    EXPECT_EQ(decoded->metadata, metadata(none, QStringLiteral("Zoom"), true));
}

TEST(CallRecords, DecodingFailsOnAMissingOrMistypedField)
{
    const char* bad[] = {
        "",
        "not json",
        "[]",
        R"({"lastSeen": 1, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": false}})",
        R"({"startedAt": 1, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": false}})",
        R"({"startedAt": "1", "lastSeen": 1, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": false}})",
        R"({"startedAt": 1, "lastSeen": null, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": false}})",
        R"({"startedAt": 1, "lastSeen": 1})",
        R"({"startedAt": 1, "lastSeen": 1, "metadata": "none"})",
        R"({"startedAt": 1, "lastSeen": 1, "metadata": {}})",
        R"({"startedAt": 1, "lastSeen": 1, "metadata": {"serviceName": "Zoom"}})",
        R"({"startedAt": 1, "lastSeen": 1, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": 0}})",
        R"({"startedAt": 1, "lastSeen": 1, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": "false"}})",
        R"({"startedAt": 1, "lastSeen": 1, "metadata": {"serviceName": 7, "audioInAndOutAssertionsHaveBeenRecordedSeparately": false}})",
        // The last sighting cannot come before the start.
        R"({"startedAt": 10, "lastSeen": 9.5, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": false}})",
        R"({"startedAt": 1e300, "lastSeen": 1e300, "metadata": {"audioInAndOutAssertionsHaveBeenRecordedSeparately": false}})",
    };
    for (const char* json : bad) {
        QString error;
        EXPECT_EQ(CallProperties::decodeJSON(json, &error), std::nullopt) << json;
        EXPECT_TRUE(error.startsWith(QStringLiteral("call record: "))) << json << " " << error.toStdString();
    }
}
