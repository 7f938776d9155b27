#include "shared/ZRActivityDetails.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace {

class DerivedDetails : public ZRActivityDetails {};

ZRActivityDetails fullRecord()
{
    ZRActivityDetails details;
    details.setDocumentPath(QStringLiteral("/home/me/Report.odt"));
    details.setDocumentTitle(QStringLiteral("Report"));
    details.setWindowTitle(QStringLiteral("Report — Writer"));
    details.setPathComponents(
        QStringList{QStringLiteral("Work"), QStringLiteral("Inbox"), QStringLiteral("Hello")});
    details.setPrivateActivity(true);
    details.setAutomationConsentState(ZRAutomationConsentState::denied);
    details.setNoInfoExtractorFound(true);
    return details;
}

} // namespace

TEST(ZRActivityDetails, EmptyStringsAreStoredAsAbsentButEmptyListsStay)
{
    ZRActivityDetails details;
    details.setWindowTitle(QString());
    details.setDocumentPath(QStringLiteral(""));
    details.setDocumentTitle(QStringLiteral(""));
    details.setPathComponents(QStringList());
    EXPECT_FALSE(details.windowTitle().has_value());
    EXPECT_FALSE(details.documentPath().has_value());
    EXPECT_FALSE(details.documentTitle().has_value());
    ASSERT_TRUE(details.pathComponents().has_value());
    EXPECT_TRUE(details.pathComponents()->isEmpty());

    details.setWindowTitle(QStringLiteral("x"));
    EXPECT_EQ(details.windowTitle(), QStringLiteral("x"));
    details.setWindowTitle(std::nullopt);
    EXPECT_FALSE(details.windowTitle().has_value());
}

TEST(ZRActivityDetails, EqualityComparesEverySevenFieldsAndOnlyExactClass)
{
    EXPECT_EQ(fullRecord(), fullRecord());
    EXPECT_EQ(ZRActivityDetails(), ZRActivityDetails());

    auto other = fullRecord();
    other.setNoInfoExtractorFound(false);
    EXPECT_FALSE(fullRecord() == other);

    other = fullRecord();
    other.setPathComponents(std::nullopt);
    EXPECT_FALSE(fullRecord() == other);

    // An empty list is not the same as no list.
    ZRActivityDetails withEmptyList;
    withEmptyList.setPathComponents(QStringList());
    EXPECT_FALSE(withEmptyList == ZRActivityDetails());

    other = fullRecord();
    other.setAutomationConsentState(ZRAutomationConsentState::granted);
    EXPECT_FALSE(fullRecord() == other);

    DerivedDetails derived;
    EXPECT_FALSE(ZRActivityDetails() == derived);
    EXPECT_FALSE(derived == ZRActivityDetails());
    EXPECT_FALSE(derived == derived);
}

TEST(ZRActivityDetails, TextForm)
{
    EXPECT_EQ(ZRActivityDetails().description(),
              QStringLiteral("pathComponents: (null)\ndocumentPath: (null)\ndocumentTitle: (null)\n"
                             "windowTitle: (null)\nprivate: 0 automationConsentState: 0"));
    EXPECT_EQ(fullRecord().description(),
              QStringLiteral("pathComponents: (\n    Work,\n    Inbox,\n    Hello\n)\n"
                             "documentPath: /home/me/Report.odt\ndocumentTitle: Report\n"
                             "windowTitle: Report — Writer\nprivate: 1 automationConsentState: 2 "
                             "noInfoExtractorFound"));
    ZRActivityDetails empty;
    empty.setPathComponents(QStringList());
    EXPECT_TRUE(empty.description().startsWith(QStringLiteral("pathComponents: (\n)\ndocumentPath:")));
}

TEST(ZRActivityDetails, EncodingRoundTrips)
{
    ZRActivityDetails partial;
    partial.setWindowTitle(QStringLiteral("Inbox"));
    partial.setPathComponents(QStringList());
    partial.setAutomationConsentState(ZRAutomationConsentState::timedOut);

    for (const ZRActivityDetails& original : {ZRActivityDetails(), partial, fullRecord()}) {
        QString error;
        const auto decoded = ZRActivityDetails::decode(original.encode(), &error);
        ASSERT_TRUE(decoded.has_value()) << error.toStdString();
        EXPECT_EQ(*decoded, original) << original.description().toStdString();

        const auto fromMap = ZRActivityDetails::fromVariantMap(original.toVariantMap(), &error);
        ASSERT_TRUE(fromMap.has_value()) << error.toStdString();
        EXPECT_EQ(*fromMap, original);
    }
}

TEST(ZRActivityDetails, EncodingWritesTheKeysInOrderAndLeavesAbsentObjectsOut)
{
    ZRActivityDetails details = fullRecord();
    details.setDocumentTitle(std::nullopt);
    const QCborMap map = QCborValue::fromCbor(details.encode()).toMap();
    QStringList keys;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        keys.append(it.key().toString());
    EXPECT_EQ(keys, (QStringList{"documentPath", "windowTitle", "pathComponents", "privateActivity",
                                 "automationConsentState", "noInfoExtractorFound"}));
    EXPECT_TRUE(map.value(QStringLiteral("privateActivity")).isBool());
    EXPECT_TRUE(map.value(QStringLiteral("automationConsentState")).isInteger());
}

TEST(ZRActivityDetails, DecodingGoesThroughTheSettersAndMissingKeysGiveDefaults)
{
    QCborMap map;
    map.insert(QStringLiteral("windowTitle"), QStringLiteral(""));
    map.insert(QStringLiteral("somethingNewer"), 42);
    const auto decoded = ZRActivityDetails::decode(map.toCborValue().toCbor());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, ZRActivityDetails());
    EXPECT_FALSE(decoded->windowTitle().has_value());
    EXPECT_FALSE(decoded->pathComponents().has_value());
    EXPECT_FALSE(decoded->isPrivateActivity());
    EXPECT_EQ(decoded->automationConsentState(), ZRAutomationConsentState::unknown);
    EXPECT_FALSE(decoded->noInfoExtractorFound());
}

TEST(ZRActivityDetails, DecodingRejectsTheWholeRecordOnAnyWrongType)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const auto withKey = [](const char* key, const QCborValue& value) {
        // Every other field valid, so only the bad key can cause the rejection.
        QCborMap map = QCborValue::fromCbor(fullRecord().encode()).toMap();
        map.insert(QString::fromLatin1(key), value);
        return map.toCborValue().toCbor();
    };
    // The helper itself builds a record that decodes.
    ASSERT_TRUE(ZRActivityDetails::decode(withKey("documentPath", QStringLiteral("/ok"))).has_value());

    QCborMap nested;
    nested.insert(QStringLiteral("a"), QStringLiteral("b"));
    const Case cases[] = {
        {"pathComponents as string", withKey("pathComponents", QStringLiteral("a/b"))},
        {"pathComponents with a number", withKey("pathComponents", QCborArray{QStringLiteral("a"), 7})},
        {"pathComponents with a nested list",
         withKey("pathComponents", QCborArray{QStringLiteral("a"), QCborArray{QStringLiteral("b")}})},
        {"pathComponents as map", withKey("pathComponents", nested)},
        {"documentPath as integer", withKey("documentPath", 12)},
        {"documentTitle as bytes", withKey("documentTitle", QByteArray("title"))},
        {"windowTitle as null", withKey("windowTitle", QCborValue(QCborValue::Null))},
        {"privateActivity as string", withKey("privateActivity", QStringLiteral("true"))},
        {"privateActivity as integer", withKey("privateActivity", 1)},
        {"noInfoExtractorFound as integer", withKey("noInfoExtractorFound", 0)},
        {"automationConsentState as double", withKey("automationConsentState", 1.5)},
        {"automationConsentState as string", withKey("automationConsentState", QStringLiteral("1"))},
        {"garbage bytes", QByteArray("\xff\x00\x13garbage", 10)},
        {"truncated record", fullRecord().encode().chopped(3)},
        {"trailing bytes", fullRecord().encode() + QByteArray("\x01", 1)},
        {"empty input", QByteArray()},
        {"not a map", QCborValue(QCborArray{QStringLiteral("documentPath")}).toCbor()},
        {"a bare string", QCborValue(QStringLiteral("documentPath")).toCbor()},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ZRActivityDetails::decode(c.bytes, &error).has_value()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(ZRActivityDetails, VariantMapFormChecksTypesToo)
{
    const auto withKey = [](const char* key, const QVariant& value) {
        QVariantMap map = fullRecord().toVariantMap();
        map.insert(QString::fromLatin1(key), value);
        return map;
    };
    const std::pair<const char*, QVariantMap> rejected[] = {
        {"pathComponents as string", withKey("pathComponents", QStringLiteral("a"))},
        {"pathComponents with a number", withKey("pathComponents", QVariantList{QStringLiteral("a"), 1})},
        {"pathComponents as map", withKey("pathComponents", QVariantMap{{"a", "b"}})},
        {"documentPath as integer", withKey("documentPath", 3)},
        {"privateActivity as string", withKey("privateActivity", QStringLiteral("yes"))},
        {"automationConsentState as bool", withKey("automationConsentState", true)},
    };
    for (const auto& [name, map] : rejected)
        EXPECT_FALSE(ZRActivityDetails::fromVariantMap(map).has_value()) << name;

    const auto fromList = ZRActivityDetails::fromVariantMap(
        {{"pathComponents", QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
         {"automationConsentState", 3}});
    ASSERT_TRUE(fromList.has_value());
    EXPECT_EQ(fromList->pathComponents(), (QStringList{"a", "b"}));
    EXPECT_EQ(fromList->automationConsentState(), ZRAutomationConsentState::requiresConsent);
}
