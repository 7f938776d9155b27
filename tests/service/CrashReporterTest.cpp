#include "service/CrashReporter.h"

#include "tests/support/TestSupport.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

std::shared_ptr<platform::UserDefaults> privacySuite()
{
    return platform::UserDefaults::suite(QString::fromLatin1(CrashReporter::privacySwitchSuite));
}

QStringList reports()
{
    return QDir(CrashReporter::reportsDirectory()).entryList({QStringLiteral("*.crash")}, QDir::Files);
}

} // namespace

ZELMOR_TEST_CHILD_MODE("crash-after-start", [](const QStringList&) {
    CrashReporter::Options options;
    options.tags.insert(QStringLiteral("bundle_identifier"),
                        QStringLiteral("info.vantorex.ZelmorHelper.InfoExtractorService"));
    CrashReporter::startIfAllowed(options);
    std::abort();
    return 0;
});

TEST(CrashReporter, PrivacySwitchOnlyStopsItWhenFalse)
{
    const QString key = QString::fromLatin1(CrashReporter::privacySwitchKey);
    EXPECT_TRUE(CrashReporter::isAllowedByPrivacySwitch());
    privacySuite()->setBool(key, true);
    EXPECT_TRUE(CrashReporter::isAllowedByPrivacySwitch());
    privacySuite()->setString(key, QStringLiteral("false")); // not a Boolean: counts as unset
    EXPECT_TRUE(CrashReporter::isAllowedByPrivacySwitch());
    privacySuite()->setBool(key, false);
    EXPECT_FALSE(CrashReporter::isAllowedByPrivacySwitch());
    EXPECT_FALSE(CrashReporter::startIfAllowed({}));
    EXPECT_FALSE(CrashReporter::isRunning());
}

TEST(CrashReporter, WritesAReportOnlyWhenAllowed)
{
    const QString key = QString::fromLatin1(CrashReporter::privacySwitchKey);
    privacySuite()->setBool(key, false);
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("crash-after-start")), -1);
    EXPECT_TRUE(reports().isEmpty());

    privacySuite()->remove(key);
    EXPECT_EQ(zelmor::test::runChild(QStringLiteral("crash-after-start")), -1);
    ASSERT_EQ(reports().size(), 1);
    QFile report(CrashReporter::reportsDirectory() + QLatin1Char('/') + reports().constFirst());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.contains("environment: production"));
    EXPECT_TRUE(text.contains("tag bundle_identifier: info.vantorex.ZelmorHelper.InfoExtractorService"));
    EXPECT_TRUE(text.contains("signal: 6"));
    EXPECT_TRUE(text.contains("Stack trace")) << text.constData();
    // A crash report shows what the program was working on: this user's only.
    EXPECT_EQ(zelmor::test::fileMode(report.fileName()), 0600);
    EXPECT_EQ(zelmor::test::fileMode(CrashReporter::reportsDirectory()), 0700);
}
