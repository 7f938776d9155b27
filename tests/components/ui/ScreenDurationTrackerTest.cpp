#include "components/ui/ScreenDurationTracker.h"

#include "components/legacy/AnalyticsWrapper.h"
#include "platform/foundation/TestClock.h"

#include <gtest/gtest.h>

using ZelmorLegacy::AnalyticsWrapper;
using ZelmorUI::ScreenDurationTracker;
using namespace std::chrono_literals;

TEST(ScreenDurationTracker, OneEventPerShownPeriodFromTheClock)
{
    std::vector<AnalyticsWrapper::Event> events;
    AnalyticsWrapper::setTestSink([&](const AnalyticsWrapper::Event& event) { events.push_back(event); });
    platform::TestClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));

    ScreenDurationTracker tracker("Reports", &clock);
    tracker.endTracking(); // never started
    EXPECT_TRUE(events.empty());

    tracker.startTracking();
    clock.advance(7s);
    tracker.endTracking();
    tracker.endTracking(); // already ended
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, ScreenDurationTracker::eventName());
    EXPECT_EQ(events[0].attributes.value("screenName").toString(), "Reports");
    EXPECT_DOUBLE_EQ(events[0].attributes.value("duration").toDouble(), 7);

    // A clock set back while shown counts as no time, not negative time.
    tracker.startTracking();
    clock.jump(-1h);
    tracker.endTracking();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(events[1].attributes.value("duration").toDouble(), 0);
    AnalyticsWrapper::setTestSink({});
}
