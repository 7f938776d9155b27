#include "components/ui/HelperHelper.h"
#include "components/ui/TrackerInstanceGuard.h"
#include "platform/ui/ScriptedAlertPresenter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

using ZelmorUI::HelperHelper;
using ZelmorUI::TrackerInstanceGuard;

namespace {

QDateTime at(const char* isoWithOffset)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(isoWithOffset), Qt::ISODate);
    EXPECT_TRUE(t.isValid()) << isoWithOffset;
    return t;
}

} // namespace

TEST(HelperHelper, SecondsUntilTomorrowAcrossDaylightSavingChanges)
{
    struct Case {
        const char* zone;
        const char* now;
        double expected;
    };
    const Case cases[] = {
        // An ordinary day.
        {"Europe/Berlin", "2024-06-10T23:00:00+02:00", 3600},
        {"Europe/Berlin", "2024-06-10T00:00:00+02:00", 86400},
        // Spring forward at 02:00: the day has 23 hours.
        {"Europe/Berlin", "2024-03-31T00:30:00+01:00", 22.5 * 3600},
        // Fall back at 03:00: the day has 25 hours.
        {"Europe/Berlin", "2024-10-27T00:30:00+02:00", 24.5 * 3600},
        // Late in a 25-hour day, after the change.
        {"Europe/Berlin", "2024-10-27T23:59:30+01:00", 30},
        // Chile skips midnight: 2024-09-08 starts at 01:00 (-03).
        {"America/Santiago", "2024-09-07T23:00:00-04:00", 3600},
        // Chile repeats the hour before midnight: 23:30 (-03) is 1.5 h before 00:00 (-04).
        {"America/Santiago", "2024-04-06T23:30:00-03:00", 1.5 * 3600},
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        EXPECT_DOUBLE_EQ(HelperHelper::secondsUntilTomorrow(at(c.now), zone), c.expected)
            << c.zone << " " << c.now;
    }
}

TEST(HelperHelper, SecondsUntilTomorrowWithTheSystemZoneIsWithinADay)
{
    const double seconds = HelperHelper::secondsUntilTomorrow();
    EXPECT_GT(seconds, 0);
    EXPECT_LE(seconds, 25 * 3600);
}

// A second tracker of the same user holds the guard in a child process until its
// standard input closes.
ZELMOR_TEST_CHILD_MODE("holdTrackerGuard", [](const QStringList&) {
    if (!TrackerInstanceGuard::sharedInstance().tryAcquire()) return 2;
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    char buffer[16];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    return 0;
});

TEST(HelperHelper, ASecondTrackerWarnsAndQuitsWhileAnotherHoldsTheGuard)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--zelmor-child=holdTrackerGuard")});
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return child.canReadLine(); }, 20000));
    ASSERT_EQ(child.readLine().trimmed(), QByteArray("holding"));

    auto& helper = HelperHelper::sharedInstance();
    auto alerts = std::make_shared<platform::ui::ScriptedAlertPresenter>();
    platform::ui::Alert::setPresenter(alerts);
    int exitStatus = -1;
    helper.setExitHandler([&](int status) { exitStatus = status; });

    EXPECT_TRUE(helper.searchForOtherRunningHelpersAndMaybeDisplayAWarning());
    EXPECT_FALSE(TrackerInstanceGuard::sharedInstance().isHeld());
    EXPECT_EQ(TrackerInstanceGuard::sharedInstance().otherHolderProcessIdentifier(), child.processId());
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts()[0].messageText,
              QStringLiteral("Another Zelmor tracker is already running."));
    EXPECT_EQ(alerts->shownAlerts()[0].alertStyle, platform::ui::Alert::Style::warning);
    EXPECT_EQ(exitStatus, 0);

    // Once the other tracker is gone, however it ended, this one may record.
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    alerts->clear();
    exitStatus = -1;
    EXPECT_FALSE(helper.searchForOtherRunningHelpersAndMaybeDisplayAWarning());
    EXPECT_TRUE(TrackerInstanceGuard::sharedInstance().isHeld());
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
    EXPECT_EQ(exitStatus, -1);
    platform::ui::Alert::setPresenter(nullptr);
}

TEST(HelperHelper, TheTrackerHoldingTheGuardMakesAChildRefuse)
{
    ASSERT_TRUE(TrackerInstanceGuard::sharedInstance().tryAcquire());
    EXPECT_TRUE(QFile::exists(TrackerInstanceGuard::lockFilePath()));
    // The child cannot take it and says so with its exit status.
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--zelmor-child=holdTrackerGuard")});
    child.start();
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 2);
    TrackerInstanceGuard::sharedInstance().release();
}
