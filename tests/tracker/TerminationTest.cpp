#include "tests/tracker/TrackerTestSupport.h"

#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/VirtualDelays.h"
#include "platform/ui/StatusBar.h"

#include <QTimer>

#include <csignal>
#include <unistd.h>

using namespace tracker_test;

namespace {

using namespace std::chrono_literals;

// Termination runs on the real event loop; the flush time-out waits on virtual time,
// so each test says when it passes instead of measuring how long the machine took.
class TerminationTest : public TrackerTest {
protected:
    // Runs the application until it terminates; a run that hangs ends with 99 after a
    // generous safety net (that is a hang, not a timing bound).
    int runUntilTerminated(const std::function<void()>& afterRequest = {})
    {
        // The start-up timers are not under test here.
        delays.discardPending();
        QTimer::singleShot(0, &application, [this, afterRequest] {
            application.terminate();
            if (afterRequest) afterRequest();
        });
        QTimer::singleShot(60000, &application, [] { QCoreApplication::exit(99); });
        return application.run();
    }

    // Lets queued main-thread work run, then checks that termination is still waiting.
    void expectStillWaitingThen(const std::function<void()>& next)
    {
        QTimer::singleShot(0, &application, [this, next] {
            EXPECT_TRUE(application.isTerminationPending());
            EXPECT_FALSE(application.isTerminating());
            next();
        });
    }

    static void postFlushFinished()
    {
        platform::NotificationCenter::defaultCenter().post(
            ZelmorUI::ActivityWriter::flushAndSyncFinishedNotification);
    }

    platform::VirtualDelays delays;
};

} // namespace

TEST_F(TerminationTest, QuitWaitsForTheFlushToFinish)
{
    loop.flushStarts = true;
    start();
    ASSERT_TRUE(ZelmorUI::DatabaseWrapper::sharedInstance());
    const int status = runUntilTerminated([this] {
        EXPECT_TRUE(application.isTerminationPending());
        EXPECT_EQ(delegate->statusItem(), nullptr) << "the status item goes first";
        EXPECT_TRUE(platform::ui::StatusBar::systemStatusBar().items().isEmpty());
        // Nothing happens until the flush answers; the time-out is still far away.
        EXPECT_EQ(delays.nextDue(), std::chrono::milliseconds(5000));
        expectStillWaitingThen([] { postFlushFinished(); });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(loop.shutdownRequests, 1);
    EXPECT_EQ(delays.now(), 0ms) << "the flush-finished notification answered, not the time-out";
    EXPECT_FALSE(ZelmorUI::DatabaseWrapper::sharedInstance()) << "the store is let go at the end";
}

TEST_F(TerminationTest, QuitGoesAheadWhenTheFlushNeverFinishes)
{
    loop.flushStarts = true;
    flushTimeout = 400ms;
    start();
    const int status = runUntilTerminated([this] {
        delays.advance(399ms);
        expectStillWaitingThen([this] { delays.advance(1ms); });
    });
    EXPECT_EQ(status, 0);
    // A flush that finishes late changes nothing.
    postFlushFinished();
    QCoreApplication::processEvents();
    EXPECT_TRUE(application.isTerminating());
}

TEST_F(TerminationTest, TheFallbackIsFiveSeconds)
{
    loop.flushStarts = true;
    start();
    const int status = runUntilTerminated([this] {
        delays.advance(4999ms);
        expectStillWaitingThen([this] { delays.advance(1ms); });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(delays.now(), 5000ms);
}

TEST_F(TerminationTest, NothingToFlushQuitsAtOnce)
{
    start();
    const int status = runUntilTerminated([this] { EXPECT_FALSE(application.isTerminationPending()); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(loop.shutdownRequests, 1);
    EXPECT_EQ(delays.now(), 0ms);
}

TEST_F(TerminationTest, SigtermTakesTheSameOrderlyWay)
{
    loop.flushStarts = true;
    start();
    // The signal arrives through the event loop; the flush answers once termination waits.
    QTimer answerWhenPending;
    answerWhenPending.setInterval(10);
    QObject::connect(&answerWhenPending, &QTimer::timeout, &application, [this, &answerWhenPending] {
        if (!application.isTerminationPending()) return;
        answerWhenPending.stop();
        postFlushFinished();
    });
    QTimer::singleShot(0, &application, [&answerWhenPending] {
        ::kill(::getpid(), SIGTERM);
        answerWhenPending.start();
    });
    QTimer::singleShot(60000, &application, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(loop.shutdownRequests, 1);
    EXPECT_EQ(delays.now(), 0ms) << "the flush answered, not the time-out";
}
