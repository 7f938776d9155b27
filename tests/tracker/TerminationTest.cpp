#include "tests/tracker/TrackerTestSupport.h"

#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/StatusBar.h"

#include <QElapsedTimer>
#include <QTimer>

#include <csignal>
#include <unistd.h>

using namespace tracker_test;

namespace {

class TerminationTest : public TrackerTest {
protected:
    // Runs the application until it terminates (or 15 s pass) and answers how long that took.
    qint64 runUntilTerminated(const std::function<void()>& afterRequest = {})
    {
        QElapsedTimer elapsed;
        QTimer::singleShot(0, &application, [this, afterRequest, &elapsed] {
            elapsed.start();
            application.terminate();
            if (afterRequest) afterRequest();
        });
        QTimer::singleShot(15000, &application, [] { QCoreApplication::exit(99); });
        EXPECT_EQ(application.run(), 0);
        return elapsed.elapsed();
    }

    static void postFlushFinished()
    {
        platform::NotificationCenter::defaultCenter().post(
            ZelmorUI::ActivityWriter::flushAndSyncFinishedNotification);
    }
};

} // namespace

TEST_F(TerminationTest, QuitWaitsForTheFlushToFinish)
{
    loop.flushStarts = true;
    start();
    ASSERT_TRUE(ZelmorUI::DatabaseWrapper::sharedInstance());
    const qint64 ms = runUntilTerminated([this] {
        EXPECT_TRUE(application.isTerminationPending());
        EXPECT_EQ(delegate->statusItem(), nullptr) << "the status item goes first";
        EXPECT_TRUE(platform::ui::StatusBar::systemStatusBar().items().isEmpty());
        QTimer::singleShot(300, [] { postFlushFinished(); });
    });
    EXPECT_EQ(loop.shutdownRequests, 1);
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 4000) << "the flush-finished notification answers, not the time-out";
    EXPECT_FALSE(ZelmorUI::DatabaseWrapper::sharedInstance()) << "the store is let go at the end";
}

TEST_F(TerminationTest, QuitGoesAheadWhenTheFlushNeverFinishes)
{
    loop.flushStarts = true;
    flushTimeout = std::chrono::milliseconds(400);
    start();
    const qint64 ms = runUntilTerminated();
    EXPECT_GE(ms, 350);
    EXPECT_LT(ms, 3000);
    // A flush that finishes late changes nothing.
    postFlushFinished();
    QCoreApplication::processEvents();
    EXPECT_TRUE(application.isTerminating());
}

TEST_F(TerminationTest, TheFallbackIsFiveSeconds)
{
    loop.flushStarts = true;
    start();
    const qint64 ms = runUntilTerminated();
    EXPECT_GE(ms, 4900);
    EXPECT_LT(ms, 8000);
}

TEST_F(TerminationTest, NothingToFlushQuitsAtOnce)
{
    start();
    const qint64 ms = runUntilTerminated([this] { EXPECT_FALSE(application.isTerminationPending()); });
    EXPECT_EQ(loop.shutdownRequests, 1);
    EXPECT_LT(ms, 1000);
}

TEST_F(TerminationTest, SigtermTakesTheSameOrderlyWay)
{
    loop.flushStarts = true;
    start();
    QElapsedTimer elapsed;
    QTimer::singleShot(0, &application, [this, &elapsed] {
        elapsed.start();
        ::kill(::getpid(), SIGTERM);
        QTimer::singleShot(200, [] { postFlushFinished(); });
    });
    QTimer::singleShot(15000, &application, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(loop.shutdownRequests, 1);
    EXPECT_LT(elapsed.elapsed(), 4000);
}
