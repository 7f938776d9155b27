#include "platform/power/InMemoryBackend.h"
#include "platform/foundation/TestClock.h"
#include "platform/power/Backend.h"
#include "platform/power/ValueDescription.h"

#include <QDateTime>

#include <gtest/gtest.h>

using platform::power::AssertionsReading;
using platform::power::InMemoryBackend;

namespace {

const QDateTime start(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC);

QVariantMap firstAssertion(const AssertionsReading& reading, const QString& pid)
{
    return reading.assertionsByProcess->toMap().value(pid).toList().value(0).toMap();
}

} // namespace

TEST(PowerBackend, WithoutBackendEveryReadingFails)
{
    platform::power::setBackend(nullptr);
    const AssertionsReading reading = platform::power::copyAssertionsByProcess();
    EXPECT_EQ(reading.status, AssertionsReading::Status::failure);
    EXPECT_FALSE(reading.assertionsByProcess.has_value());
}

TEST(PowerBackend, FixtureValuesKeepPlatformTypesAndDatesFollowTheClock)
{
    platform::TestClock clock(start);
    platform::ScopedCurrentClock scope(&clock);
    auto backend = std::make_shared<InMemoryBackend>();
    QString error;
    ASSERT_TRUE(backend->loadFixtureData(R"({
        "assertionsByProcess": {"412": [{
            "AssertLevel": 255, "Real": {"$double": 255}, "Fraction": 0.5, "On": true, "Missing": null,
            "AssertName": "Call", "ResourcesUsed": ["audio-in"],
            "AssertStartWhen": {"$secondsAgo": 90.5}, "Fixed": {"$date": "2024-04-30T23:00:00+02:00"}
        }]}
    })",
                                         &error))
        << error.toStdString();
    platform::power::setBackend(backend);

    AssertionsReading reading = platform::power::copyAssertionsByProcess();
    EXPECT_EQ(reading.status, AssertionsReading::Status::success);
    QVariantMap assertion = firstAssertion(reading, QStringLiteral("412"));
    EXPECT_EQ(assertion.value(QStringLiteral("AssertLevel")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(assertion.value(QStringLiteral("Real")).typeId(), QMetaType::Double);
    EXPECT_EQ(assertion.value(QStringLiteral("Fraction")).typeId(), QMetaType::Double);
    EXPECT_EQ(assertion.value(QStringLiteral("On")).typeId(), QMetaType::Bool);
    EXPECT_FALSE(assertion.value(QStringLiteral("Missing")).isValid());
    EXPECT_TRUE(assertion.contains(QStringLiteral("Missing")));
    EXPECT_EQ(assertion.value(QStringLiteral("AssertName")).typeId(), QMetaType::QString);
    EXPECT_EQ(assertion.value(QStringLiteral("ResourcesUsed")).typeId(), QMetaType::QVariantList);
    EXPECT_EQ(assertion.value(QStringLiteral("AssertStartWhen")).toDateTime(), start.addMSecs(-90500));
    EXPECT_EQ(assertion.value(QStringLiteral("Fixed")).toDateTime(),
              QDateTime(QDate(2024, 4, 30), QTime(21, 0), Qt::UTC));

    clock.advance(std::chrono::minutes(10));
    reading = platform::power::copyAssertionsByProcess();
    assertion = firstAssertion(reading, QStringLiteral("412"));
    EXPECT_EQ(assertion.value(QStringLiteral("AssertStartWhen")).toDateTime(),
              start.addSecs(600).addMSecs(-90500));
    platform::power::setBackend(nullptr);
}

TEST(PowerBackend, FixtureStatusAndMissingDictionary)
{
    struct Case {
        const char* json;
        AssertionsReading::Status status;
        bool hasDictionary;
    };
    const Case cases[] = {
        {R"({})", AssertionsReading::Status::success, false},
        {R"({"assertionsByProcess": null})", AssertionsReading::Status::success, false},
        {R"({"status": "failure", "assertionsByProcess": {}})", AssertionsReading::Status::failure, true},
        {R"({"assertionsByProcess": [1, 2]})", AssertionsReading::Status::success, true},
    };
    for (const Case& c : cases) {
        InMemoryBackend backend;
        QString error;
        ASSERT_TRUE(backend.loadFixtureData(c.json, &error)) << c.json << error.toStdString();
        const AssertionsReading reading = backend.copyAssertionsByProcess();
        EXPECT_EQ(reading.status, c.status) << c.json;
        EXPECT_EQ(reading.assertionsByProcess.has_value(), c.hasDictionary) << c.json;
    }
}

TEST(PowerBackend, MalformedFixturesAreRefusedAndKeepThePreviousReading)
{
    const char* bad[] = {
        "not json",
        "[]",
        R"({"unknown": 1})",
        R"({"status": "ok"})",
        R"({"assertionsByProcess": {"1": [{"AssertStartWhen": {"$date": "yesterday"}}]}})",
        R"({"assertionsByProcess": {"1": [{"AssertStartWhen": {"$secondsAgo": "5"}}]}})",
        R"({"assertionsByProcess": {"1": [{"x": {"$date": "2024-05-01T09:30:00Z", "extra": 1}}]}})",
        R"({"assertionsByProcess": {"1": [{"x": {"$time": 3}}]}})",
    };
    InMemoryBackend backend;
    ASSERT_TRUE(backend.loadFixtureData(R"({"assertionsByProcess": {"7": []}})"));
    for (const char* json : bad) {
        QString error;
        EXPECT_FALSE(backend.loadFixtureData(json, &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
    const AssertionsReading reading = backend.copyAssertionsByProcess();
    ASSERT_TRUE(reading.assertionsByProcess.has_value());
    EXPECT_TRUE(reading.assertionsByProcess->toMap().contains(QStringLiteral("7")));

    QString error;
    EXPECT_FALSE(backend.loadFixture(QStringLiteral("/nonexistent/fixture.json"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PowerValueDescription, NestedValuesOverSeveralLines)
{
    QVariantMap assertion;
    assertion.insert(QStringLiteral("AssertLevel"), qint64(255));
    assertion.insert(QStringLiteral("AssertName"), QStringLiteral("Line\nbreak \"quoted\" \\ \x01"));
    assertion.insert(QStringLiteral("AssertStartWhen"), start);
    assertion.insert(QStringLiteral("Empty"), QVariantList());
    assertion.insert(QStringLiteral("Fraction"), 0.25);
    assertion.insert(QStringLiteral("Missing"), QVariant());
    assertion.insert(QStringLiteral("On"), true);
    assertion.insert(QStringLiteral("ResourcesUsed"),
                     QVariantList{QStringLiteral("audio-in"), QStringLiteral("audio-out")});
    QVariantMap root;
    root.insert(QStringLiteral("412"), QVariantList{assertion, QVariantMap()});

    EXPECT_EQ(platform::power::valueDescription(root).toStdString(),
              "{\n"
              "    \"412\" = (\n"
              "        {\n"
              "            \"AssertLevel\" = 255;\n"
              "            \"AssertName\" = \"Line\\nbreak \\\"quoted\\\" \\\\ \\u0001\";\n"
              "            \"AssertStartWhen\" = 2024-05-01 09:30:00 +0000;\n"
              "            \"Empty\" = ();\n"
              "            \"Fraction\" = 0.25;\n"
              "            \"Missing\" = null;\n"
              "            \"On\" = true;\n"
              "            \"ResourcesUsed\" = (\n"
              "                \"audio-in\",\n"
              "                \"audio-out\"\n"
              "            );\n"
              "        },\n"
              "        {}\n"
              "    );\n"
              "}");
}
