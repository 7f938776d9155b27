#include "components/database/PerformanceLogger.h"

#include "platform/foundation/TestClock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using ZelmorDatabase::PerformanceLogger;
using namespace std::chrono_literals;

namespace {

class PerformanceLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PerformanceLogger::reset();
        PerformanceLogger::setSink(
            [this](const PerformanceLogger::Event& event) { events.push_back(event); });
    }
    void TearDown() override { PerformanceLogger::setSink({}); }

    // One event of `name` for `context` whose work takes `duration` of virtual time.
    int run(const QString& name, const void* context, std::chrono::milliseconds duration = 0ms,
            bool detectBounces = true, bool cancelled = false)
    {
        return PerformanceLogger::logEvent(name, std::nullopt, std::nullopt, context, detectBounces, false,
                                           cancelled, [&] {
                                               ++runs;
                                               clock.advance(duration);
                                               return runs;
                                           });
    }

    platform::TestClock clock{QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC)};
    platform::ScopedCurrentClock scopedClock{&clock};
    std::vector<PerformanceLogger::Event> events;
    int runs = 0;
};

TEST_F(PerformanceLoggerTest, RunsTheWorkOnceAndReportsItsDurationAndArguments)
{
    const int context = 0;
    EXPECT_EQ(run(QStringLiteral("List.reloadData"), &context, 250ms), 1);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, QStringLiteral("List.reloadData"));
    EXPECT_EQ(events[0].context, &context);
    EXPECT_DOUBLE_EQ(events[0].durationSeconds, 0.25);
    EXPECT_TRUE(events[0].detectBounces);
    EXPECT_FALSE(events[0].bounce);

    // A given start time counts from there; work without a result also runs.
    const QDateTime started = clock.now().addSecs(-2);
    bool ran = false;
    PerformanceLogger::logEvent(QStringLiteral("Other"), started, QStringLiteral("extra"), nullptr, false,
                                true, false, [&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(events[1].durationSeconds, 2.0);
    EXPECT_TRUE(events[1].forceLog);
}

TEST_F(PerformanceLoggerTest, RepeatsWithinASecondAreOneBurstWarnedOnce)
{
    const int list = 0;
    const int otherList = 0;
    run(QStringLiteral("A.reloadData"), &list);
    clock.advance(300ms);
    run(QStringLiteral("A.reloadData"), &list);
    clock.advance(999ms);
    run(QStringLiteral("A.reloadData"), &list);
    // Another context or another name is no bounce.
    run(QStringLiteral("A.reloadData"), &otherList);
    run(QStringLiteral("B.reloadData"), &list);
    // A pause of a second ends the burst; the next burst is warned again.
    clock.advance(1000ms);
    run(QStringLiteral("A.reloadData"), &list);
    clock.advance(10ms);
    run(QStringLiteral("A.reloadData"), &list);

    ASSERT_EQ(events.size(), 7u);
    const std::vector<std::pair<bool, bool>> bounceAndWarned{{false, false}, {true, true},   {true, false},
                                                             {false, false}, {false, false}, {false, false},
                                                             {true, true}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].bounce, bounceAndWarned[i].first) << i;
        EXPECT_EQ(events[i].warned, bounceAndWarned[i].second) << i;
    }
}

TEST_F(PerformanceLoggerTest, SlowWorkIsNoBounceOfItselfAndUncheckedOrCancelledEventsNeverBounce)
{
    const int list = 0;
    // Two seconds of work, then a repeat half a second after it ended: a bounce,
    // as the gap (not the start-to-start time) counts.
    run(QStringLiteral("A"), &list, 2000ms);
    clock.advance(500ms);
    run(QStringLiteral("A"), &list);
    run(QStringLiteral("C"), &list, 0ms, false);
    run(QStringLiteral("C"), &list, 0ms, false);
    run(QStringLiteral("D"), &list, 0ms, true, true);
    run(QStringLiteral("D"), &list, 0ms, true, true);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_TRUE(events[1].bounce);
    EXPECT_FALSE(events[3].bounce);
    EXPECT_FALSE(events[5].bounce);
    EXPECT_TRUE(events[5].cancelled);
}

} // namespace
