#include "components/legacy/ZRHelperRestart.h"

#include "components/legacy/ZRHelper.h"
#include "platform/foundation/VirtualDelays.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

using namespace std::chrono_literals;
using platform::workspace::RunningApplicationHandle;
using ZelmorLegacy::ZRHelperRestart;

namespace {

RunningApplicationHandle tracker(pid_t pid)
{
    platform::workspace::RunningApplication application;
    application.processIdentifier = pid;
    return platform::workspace::makeRunningApplication(application);
}

// Trackers that quit when asked, after a while or never.
struct FakeTrackers {
    QSet<pid_t> running;
    QList<pid_t> signalled;
    int starts = 0;
    std::optional<bool> outcome;

    ZRHelperRestart::Seams seams()
    {
        return {[this](const RunningApplicationHandle& helper) {
                    signalled.append(helper->processIdentifier);
                    return true;
                },
                [this](const RunningApplicationHandle& helper) {
                    return running.contains(helper->processIdentifier);
                },
                [this] {
                    // A start while an old one runs is the fault this guards against.
                    EXPECT_TRUE(running.isEmpty());
                    ++starts;
                    return true;
                }};
    }
    ZRHelperRestart::Completion completion()
    {
        return [this](bool started) { outcome = started; };
    }
};

// Lets virtual time pass one poll at a time, as the main loop would.
void pass(platform::VirtualDelays& delays, std::chrono::milliseconds total)
{
    QCoreApplication::processEvents();
    for (auto passed = 0ms; passed < total; passed += ZRHelperRestart::kPollInterval) {
        delays.advance(ZRHelperRestart::kPollInterval);
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(ZRHelperRestart, StartsOnlyOnceTheTerminatedTrackersHaveExited)
{
    platform::VirtualDelays delays;
    FakeTrackers trackers;
    trackers.running = {101, 102};
    ZRHelperRestart::terminateThenStart({tracker(101), tracker(102)}, trackers.completion(),
                                        trackers.seams());
    // Both are asked at once; the call does not wait.
    EXPECT_EQ(trackers.signalled, (QList<pid_t>{101, 102}));
    EXPECT_FALSE(trackers.outcome);

    pass(delays, 1000ms);
    trackers.running.remove(101);
    pass(delays, 3000ms);
    EXPECT_EQ(trackers.starts, 0);

    trackers.running.remove(102);
    pass(delays, ZRHelperRestart::kPollInterval);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return trackers.outcome.has_value(); }));
    EXPECT_EQ(trackers.outcome, true);
    EXPECT_EQ(trackers.starts, 1);
    pass(delays, 10s);
    EXPECT_EQ(trackers.starts, 1);
}

TEST(ZRHelperRestart, StartsNoneWhenATrackerOutlivesTheWait)
{
    platform::VirtualDelays delays;
    FakeTrackers trackers;
    trackers.running = {101, 102};
    ZRHelperRestart::terminateThenStart({tracker(101), tracker(102)}, trackers.completion(),
                                        trackers.seams());
    trackers.running.remove(101);
    pass(delays, ZRHelperRestart::kMaximumWait - ZRHelperRestart::kPollInterval);
    EXPECT_FALSE(trackers.outcome);

    pass(delays, ZRHelperRestart::kPollInterval);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return trackers.outcome.has_value(); }));
    EXPECT_EQ(trackers.outcome, false);
    EXPECT_EQ(trackers.starts, 0);
    EXPECT_EQ(delays.pendingCount(), 0u);
}

TEST(ZRHelperRestart, StartsAtOnceWhenNoneRuns)
{
    platform::VirtualDelays delays;
    FakeTrackers trackers;
    ZRHelperRestart::terminateThenStart({}, trackers.completion(), trackers.seams());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return trackers.outcome.has_value(); }));
    EXPECT_EQ(trackers.outcome, true);
    EXPECT_EQ(trackers.starts, 1);
}

TEST(ZRHelperRestart, ReplacesARealTracker)
{
    const QString folder = zelmor::test::testHome() + QStringLiteral("/app");
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/ZelmorHelper");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    ZelmorLegacy::ZRHelper::setHelperExecutablePath(program);
    QProcess old;
    old.start(program, {QStringLiteral("60")});
    ASSERT_TRUE(old.waitForStarted());
    const auto helpers = ZelmorLegacy::ZRHelper::runningHelpers();
    ASSERT_EQ(helpers.size(), 1);

    // The fresh one is recorded instead of started: the old one must be gone by then.
    ZRHelperRestart::Seams seams = ZRHelperRestart::systemSeams();
    bool oldGoneAtStart = false;
    seams.startHelper = [&] {
        oldGoneAtStart = ZelmorLegacy::ZRHelper::runningHelpers().isEmpty();
        return true;
    };
    std::optional<bool> outcome;
    ZRHelperRestart::terminateThenStart(
        helpers, [&](bool started) { outcome = started; }, seams);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return outcome.has_value(); }, 30000));
    EXPECT_EQ(outcome, true);
    EXPECT_TRUE(oldGoneAtStart);
    old.waitForFinished();
    ZelmorLegacy::ZRHelper::setHelperExecutablePath(std::nullopt);
}
