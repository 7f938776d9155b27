#include "app/shell/MainWindowSetUp.h"

#include "components/legacy/AnalyticsWrapper.h"
#include "platform/foundation/TestClock.h"

#include <gtest/gtest.h>

using ZelmorLegacy::AnalyticsWrapper;
using ZelmorUI::ScreenDurationTracker;
using namespace MainWindowSetUp;
using namespace std::chrono_literals;

TEST(MainWindowSetUp, ScreenTimeIsMeasuredPerPageWhileTheWindowIsKey)
{
    std::vector<QString> shown;
    AnalyticsWrapper::setTestSink([&](const AnalyticsWrapper::Event& event) {
        if (event.name == ScreenDurationTracker::eventName())
            shown.push_back(event.attributes.value(QStringLiteral("screenName")).toString());
    });
    platform::TestClock clock;
    platform::ScopedCurrentClock current(&clock);
    std::unique_ptr<ScreenDurationTracker> tracker;

    updateScreenDurationTracking(tracker, QStringLiteral("DetailLayout"), false);
    EXPECT_FALSE(tracker); // not key: nothing measured
    updateScreenDurationTracking(tracker, QStringLiteral("DetailLayout"), true);
    ASSERT_TRUE(tracker);
    EXPECT_EQ(tracker->screenName(), QStringLiteral("DetailLayout"));
    const ScreenDurationTracker* first = tracker.get();
    updateScreenDurationTracking(tracker, QStringLiteral("DetailLayout"), true);
    EXPECT_EQ(tracker.get(), first); // same page, still key: goes on
    EXPECT_TRUE(shown.empty());

    updateScreenDurationTracking(tracker, QStringLiteral("OverviewLayout"), true);
    ASSERT_TRUE(tracker);
    EXPECT_EQ(tracker->screenName(), QStringLiteral("OverviewLayout"));
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("DetailLayout")});

    // Another application in front: ended, none started; back again: a new one.
    updateScreenDurationTracking(tracker, QStringLiteral("OverviewLayout"), false);
    EXPECT_FALSE(tracker);
    updateScreenDurationTracking(tracker, QStringLiteral("OverviewLayout"), true);
    ASSERT_TRUE(tracker);
    updateScreenDurationTracking(tracker, std::nullopt, true); // no page
    EXPECT_FALSE(tracker);
    EXPECT_EQ(shown.size(), 3u);
    AnalyticsWrapper::setTestSink({});
}

TEST(MainWindowSetUp, TheMostRecentPageReturnsWhenItIsStillThere)
{
    struct Case {
        const char* what;
        std::optional<bool> restores;
        std::optional<qint64> index;
        int visible;
        std::optional<int> row;
    };
    const Case cases[] = {
        {"index 2 of three", std::nullopt, 2, 3, 2},
        {"the setting off", false, 2, 3, std::nullopt},
        {"the setting on", true, 1, 3, 1},
        {"index 5 of four", true, 5, 4, std::nullopt},
        {"a negative index", true, -1, 4, std::nullopt},
        {"the first page", true, 0, 4, std::nullopt},
        {"nothing stored", std::nullopt, std::nullopt, 4, std::nullopt},
        {"one past the end", true, 3, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoredLayoutRow(c.restores, c.index, c.visible), c.row) << c.what;
}
