#include "components/ui/InfoLogger.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/ActivityWriter.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/InfoLoggerCallDetector.h"
#include "components/ui/InfoLoggerDatabaseStore.h"
#include "components/ui/InfoLoggerExtractor.h"
#include "components/ui/InfoLoggerPresenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "shared/ZRActivity.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QMutex>
#include <QThread>

#include <stdexcept>

using namespace ZelmorUI;

namespace {

const QDateTime t0 = QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);

double ref(const QDateTime& t)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(t);
}

struct FrontApp {
    qint64 pid = 100;
    QString bundleIdentifier = QStringLiteral("org.example.Editor");
    std::optional<QString> windowTitle = {};
    bool privateActivity = false;
};

std::shared_ptr<ZRActivity> makeActivity(const FrontApp& front)
{
    platform::workspace::RunningApplication app;
    app.processIdentifier = pid_t(front.pid);
    app.bundleIdentifier = front.bundleIdentifier;
    app.localizedName = front.bundleIdentifier.section(QLatin1Char('.'), -1);
    auto activity = std::make_shared<ZRActivity>(platform::workspace::makeRunningApplication(app));
    activity->details()->setWindowTitle(front.windowTitle);
    activity->details()->setPrivateActivity(front.privateActivity);
    return activity;
}

// The frontmost application as the test says; a sample can be made to throw.
class ScriptedExtractor : public InfoLoggerExtractor {
public:
    QSet<QString> noAccessibilityApplicationBundleIdentifiers() override { return {}; }
    std::shared_ptr<ZRActivity> getCurrentActivity() override
    {
        QMutexLocker locker(&mutex);
        ++currentActivityCalls;
        if (throwNext) {
            throwNext = false;
            throw std::runtime_error("sampler failed");
        }
        return front ? makeActivity(*front) : nullptr;
    }
    void callInfoExtractorFor(ZRActivity&) override
    {
        QMutexLocker locker(&mutex);
        ++extractorCalls;
    }
    void relaunchWithDelay(double, const QVariantMap&) override {}
    InfoLoggerAccessibilityStatsProvider* accessibilityStatsProvider() override { return nullptr; }

    void setFront(std::optional<FrontApp> app)
    {
        QMutexLocker locker(&mutex);
        front = std::move(app);
    }

    QMutex mutex;
    std::optional<FrontApp> front = FrontApp{};
    bool throwNext = false;
    int currentActivityCalls = 0;
    int extractorCalls = 0;
};

class ScriptedCallDetector : public InfoLoggerCallDetector {
public:
    bool hasRunningCall() override { return inCall; }
    std::optional<QString> descriptionOfRunningCalls() override { return std::nullopt; }
    void updateCallStatusForActivity(ZRActivity* activity) override
    {
        ++updates;
        sawActivity = activity != nullptr;
    }
    bool inCall = false;
    int updates = 0;
    bool sawActivity = false;
};

// Keeps what the loop writes, as a store would: rows by identifier.
class MemoryStore : public InfoLoggerActivityStore {
public:
    bool commit(std::vector<InfoLoggerActivityRecord*>& records) override
    {
        QMutexLocker locker(&mutex);
        ++commits;
        if (failNext) {
            failNext = false;
            return false;
        }
        for (auto* record : records) {
            if (!record->storeIdentifier) {
                record->storeIdentifier = nextId++;
                rows.push_back(*record);
            } else {
                for (auto& row : rows)
                    if (row.storeIdentifier == record->storeIdentifier) row.end = record->end;
            }
        }
        return true;
    }
    bool isAvailable() override { return true; }

    std::vector<InfoLoggerActivityRecord> snapshot()
    {
        QMutexLocker locker(&mutex);
        return rows;
    }

    QMutex mutex;
    std::vector<InfoLoggerActivityRecord> rows;
    qint64 nextId = 1;
    int commits = 0;
    bool failNext = false;
};

// A logger stepped by hand, one sample per simulated second.
struct SteppedLogger {
    SteppedLogger()
    {
        logger.setClock([this] { return now; });
        logger.setIdleTimeSource([this] { return idle; });
        logger.setActivityStore(store);
        logger.setInfoExtractor(&extractor);
        logger.setShouldTrack(true);
    }
    void step(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            logger.sampleOnce();
            now = now.addSecs(1);
        }
    }

    InfoLogger logger{InfoLogger::Threading::callerDrivesSamples};
    ScriptedExtractor extractor;
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    QDateTime now = t0;
    std::optional<double> idle = 0.0;
};

} // namespace

TEST(InfoLogger, ExtendsWhileDetailsStayEqualAndStartsAnewWhenTheyChange)
{
    SteppedLogger s;
    s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("a.txt")});
    s.step(4); // samples at 0, 1, 2, 3
    s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("b.txt")});
    s.step(3); // 4, 5, 6
    s.extractor.setFront(FrontApp{.pid = 200,
                                  .bundleIdentifier = QStringLiteral("org.example.Browser"),
                                  .windowTitle = QStringLiteral("b.txt")});
    s.step(2); // 7, 8
    ASSERT_TRUE(s.logger.commitPendingRecords());

    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].windowTitle, QStringLiteral("a.txt"));
    EXPECT_EQ(rows[0].start, t0);
    EXPECT_EQ(rows[0].end, t0.addSecs(4)); // the next activity takes over where it ends
    EXPECT_EQ(rows[1].windowTitle, QStringLiteral("b.txt"));
    EXPECT_EQ(rows[1].start, t0.addSecs(4));
    EXPECT_EQ(rows[1].end, t0.addSecs(7));
    EXPECT_EQ(rows[2].bundleIdentifier, QStringLiteral("org.example.Browser"));
    EXPECT_EQ(rows[2].applicationName, QStringLiteral("Browser"));
    EXPECT_EQ(rows[2].start, t0.addSecs(7));
    EXPECT_EQ(rows[2].end, t0.addSecs(8));
    EXPECT_EQ(s.extractor.extractorCalls, 9);
}

TEST(InfoLogger, NothingIsRecordedWhileNotTrackingOrIdle)
{
    struct Case {
        const char* name;
        bool shouldTrack;
        std::optional<double> idle;
        bool inCall;
        bool records;
    };
    const Case cases[] = {
        {"tracking, active", true, 2.0, false, true},
        {"tracking off", false, 0.0, false, false},
        {"idle past the threshold", true, 300.0, false, false},
        {"idle time unknown counts as active", true, std::nullopt, false, true},
        {"idle but in a call", true, 900.0, true, true},
    };
    for (const Case& c : cases) {
        SteppedLogger s;
        ScriptedCallDetector calls;
        calls.inCall = c.inCall;
        s.logger.setCallDetector(&calls);
        s.logger.setShouldTrack(c.shouldTrack);
        s.idle = c.idle;
        s.step(3);
        s.logger.commitPendingRecords();
        EXPECT_EQ(!s.store->snapshot().empty(), c.records) << c.name;
        EXPECT_EQ(s.extractor.currentActivityCalls > 0, c.records) << c.name;
        EXPECT_EQ(calls.updates > 0, c.records) << c.name;
        EXPECT_EQ(s.logger.appearsActive(), c.records) << c.name;
    }
}

TEST(InfoLogger, GoingIdleOrPausingEndsTheCurrentActivity)
{
    SteppedLogger s;
    s.logger.setIdleThreshold(2);
    s.step(3); // 0, 1, 2
    s.idle = 2.0;
    s.step(1); // idle at 3: the last input was at 1
    s.idle = 0.0;
    s.step(2); // back at 4, 5
    s.logger.setShouldTrack(false);
    s.step(2);
    s.logger.commitPendingRecords();

    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].start, t0);
    EXPECT_EQ(rows[0].end, t0.addSecs(1));
    EXPECT_EQ(rows[1].start, t0.addSecs(4));
    EXPECT_EQ(rows[1].end, t0.addSecs(6)); // the last sample stands for its second
}

// The idle source of a real desktop: seconds since the last input, growing with the clock.
TEST(InfoLogger, ABreakEndsTheActivitiesAtTheLastInputNotAtTheThreshold)
{
    SteppedLogger s;
    s.logger.setIdleThreshold(300);
    QDateTime lastInput = t0.addSecs(40);
    s.logger.setIdleTimeSource([&] { return double(std::max<qint64>(0, lastInput.secsTo(s.now))); });
    s.step(100); // the editor from 0 to 100, committed every five seconds
    ASSERT_EQ(s.store->snapshot().size(), 1u);
    EXPECT_EQ(s.store->snapshot()[0].end, t0.addSecs(95));
    // Without input, a window comes to the front by itself and is recorded too.
    s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("reminder")});
    s.step(250); // idle from 40; the threshold is crossed at 340
    s.extractor.setFront(FrontApp{});
    s.logger.commitPendingRecords();

    auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].start, t0);
    EXPECT_EQ(rows[0].end, t0.addSecs(40)); // moved back in the store to the last input
    EXPECT_EQ(rows[1].windowTitle, QStringLiteral("reminder"));
    EXPECT_EQ(rows[1].start, rows[1].end); // nothing of it was the user's time
    EXPECT_FALSE(s.logger.appearsActive());

    // Back at the keyboard: a new activity from the first sample after the break.
    lastInput = s.now;
    s.step(3);
    s.logger.commitPendingRecords();
    rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].windowTitle, std::nullopt);
    EXPECT_EQ(rows[2].start, t0.addSecs(350));
    EXPECT_EQ(rows[2].end, t0.addSecs(352));
}

TEST(InfoLogger, AnActivityThatStartsAndEndsWithinTheBreakIsNotRecorded)
{
    SteppedLogger s;
    s.logger.setIdleThreshold(8);
    const QDateTime lastInput = t0.addSecs(2);
    s.logger.setIdleTimeSource([&] { return double(std::max<qint64>(0, lastInput.secsTo(s.now))); });
    s.step(6); // the editor at 0 .. 5, committed at 0 and 5
    s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("popup")});
    s.step(2); // 6, 7
    s.extractor.setFront(FrontApp{});
    s.step(2); // 8, 9
    s.step(1); // 10: idle, before the commit that is due
    s.logger.commitPendingRecords();
    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].start, t0);
    EXPECT_EQ(rows[0].end, t0.addSecs(2));
}

TEST(InfoLogger, AClockSetBackEndsTheActivityAtItsLastSampleAndStartsANewOne)
{
    for (const qint64 back : {1, 3600}) {
        SteppedLogger s;
        s.step(4);                        // samples at 0 .. 3
        s.now = t0.addSecs(4 - back - 1); // the next sample comes `back` seconds early
        s.step(3);
        s.logger.commitPendingRecords();
        const auto rows = s.store->snapshot();
        ASSERT_EQ(rows.size(), 2u) << back;
        EXPECT_EQ(rows[0].start, t0) << back;
        EXPECT_EQ(rows[0].end, t0.addSecs(4)) << back;
        EXPECT_EQ(rows[1].start, t0.addSecs(3 - back)) << back;
        EXPECT_EQ(rows[1].end, t0.addSecs(5 - back)) << back;
        for (const auto& row : rows)
            EXPECT_LE(row.start, row.end) << back;
    }
}

TEST(InfoLogger, AnUntrackedFrontmostApplicationEndsTheActivity)
{
    SteppedLogger s;
    ScriptedCallDetector calls;
    s.logger.setCallDetector(&calls);
    s.step(2);
    s.extractor.setFront(std::nullopt);
    s.step(2);
    EXPECT_FALSE(calls.sawActivity); // the detector still runs, without an activity
    EXPECT_EQ(calls.updates, 4);
    s.extractor.setFront(FrontApp{});
    s.step(1);
    s.logger.commitPendingRecords();
    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].end, t0.addSecs(2));
    EXPECT_EQ(rows[1].start, t0.addSecs(4));
}

TEST(InfoLogger, CommitsAtLeastEveryFiveSecondsAndMovesTheEndOfTheOpenActivity)
{
    SteppedLogger s;
    s.step(1); // the first sample commits at once
    ASSERT_EQ(s.store->snapshot().size(), 1u);
    EXPECT_EQ(s.store->snapshot()[0].end, t0);
    s.step(4); // 1..4: not yet due
    EXPECT_EQ(s.store->snapshot()[0].end, t0);
    s.step(1); // 5 s after the last commit
    ASSERT_EQ(s.store->snapshot().size(), 1u);
    EXPECT_EQ(s.store->snapshot()[0].end, t0.addSecs(5));
    s.step(5);
    EXPECT_EQ(s.store->snapshot()[0].end, t0.addSecs(10));
}

TEST(InfoLogger, AFailedCommitKeepsTheRecordsForTheNextOne)
{
    SteppedLogger s;
    s.store->failNext = true;
    s.step(2);
    s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("other")});
    s.step(3);
    EXPECT_TRUE(s.store->snapshot().empty());
    s.step(1); // due again: both activities arrive
    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].start, t0);
    EXPECT_EQ(rows[0].end, t0.addSecs(2));
    EXPECT_EQ(rows[1].windowTitle, QStringLiteral("other"));
}

TEST(InfoLogger, ASampleThatThrowsIsSkipped)
{
    SteppedLogger s;
    s.step(2);
    s.extractor.throwNext = true;
    s.step(1);
    s.step(2);
    s.logger.commitPendingRecords();
    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].end, t0.addSecs(4));
    EXPECT_EQ(s.logger.numberOfSamples(), 5);
}

TEST(InfoLogger, ALongGapBetweenSamplesIsNotCounted)
{
    SteppedLogger s;
    s.step(2);               // 0, 1
    s.now = t0.addSecs(600); // the machine slept
    s.step(2);               // 600, 601
    s.logger.commitPendingRecords();
    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].end, t0.addSecs(2));
    EXPECT_EQ(rows[1].start, t0.addSecs(600));
}

TEST(InfoLogger, PrivateActivitiesAreRecordedWithoutDetails)
{
    SteppedLogger s;
    s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("secret one"), .privateActivity = true});
    s.step(2);
    s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("secret two"), .privateActivity = true});
    s.step(2);
    s.logger.commitPendingRecords();
    const auto rows = s.store->snapshot();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].privateActivity);
    EXPECT_EQ(rows[0].windowTitle, std::nullopt);
    EXPECT_EQ(rows[0].end, t0.addSecs(3));
}

namespace {
class CountingPresenter : public InfoLoggerPresenter {
public:
    void updateStatusItemTransparency() override { ++updates; }
    int updates = 0;
};
} // namespace

TEST(InfoLogger, PrepareForShutdownFlushesTheLastSecondsOnTheLoopThread)
{
    InfoLogger logger;
    ScriptedExtractor extractor;
    CountingPresenter presenter;
    auto store = std::make_shared<MemoryStore>();
    logger.setActivityStore(store);
    logger.setInfoExtractor(&extractor);
    logger.setPresenter(&presenter);
    logger.setIdleTimeSource([] { return std::optional<double>(0.0); });
    logger.setSamplingInterval(0.02);

    bool finished = false;
    QObject::connect(&logger, &InfoLogger::flushFinished, [&] { finished = true; });
    logger.setShouldTrack(true);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return logger.numberOfSamples() >= 10; }));
    EXPECT_TRUE(logger.appearsActive());
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return presenter.updates >= 1; }));
    // One more sample, taken after this moment, must be in the flushed row.
    const QDateTime beforeLastSample = QDateTime::currentDateTimeUtc();
    const qint64 samplesSoFar = logger.numberOfSamples();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return logger.numberOfSamples() > samplesSoFar; }));

    ASSERT_TRUE(logger.prepareForShutdown());
    EXPECT_FALSE(logger.appearsActive());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return finished; }));

    const auto rows = store->snapshot();
    ASSERT_EQ(rows.size(), 1u);
    // Written up to the last sample, and not beyond what was seen.
    EXPECT_GE(rows[0].end, beforeLastSample);
    EXPECT_LE(rows[0].end, QDateTime::currentDateTimeUtc());
    const qint64 samples = logger.numberOfSamples();
    QThread::msleep(100);
    EXPECT_EQ(logger.numberOfSamples(), samples); // no sample after the flush
    EXPECT_FALSE(logger.prepareForShutdown());    // only once
}

TEST(InfoLogger, PrepareForShutdownWithoutAStoreHasNothingToWaitFor)
{
    InfoLogger logger;
    logger.setActivityStore(nullptr);
    EXPECT_FALSE(logger.prepareForShutdown());
}

TEST(InfoLogger, RecordsIntoTheStoreOfTheTestHomeAndPostsTheFlushNotification)
{
    auto wrapper = DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    InfoLogger logger; // writes through DatabaseWrapper.sharedInstance
    ScriptedExtractor extractor;
    extractor.setFront(FrontApp{.windowTitle = QStringLiteral("report.odt")});
    logger.setInfoExtractor(&extractor);
    logger.setIdleTimeSource([] { return std::optional<double>(0.0); });
    logger.setSamplingInterval(0.02);

    int posted = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        ActivityWriter::flushAndSyncFinishedNotification, nullptr, std::nullopt,
        [&](const platform::Notification&) { ++posted; });
    const QDateTime started = QDateTime::currentDateTimeUtc();
    logger.setShouldTrack(true);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return logger.numberOfSamples() >= 5; }));
    extractor.setFront(FrontApp{.windowTitle = QStringLiteral("budget.ods")});
    const qint64 seen = logger.numberOfSamples();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return logger.numberOfSamples() >= seen + 5; }));
    ASSERT_TRUE(logger.prepareForShutdown());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return posted == 1; }));
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    const double from = ZelmorDatabase::referenceSecondsFromDateTime(started.addSecs(-1));
    const auto rows = wrapper->db()->appActivities({from, from + 3600});
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.front().windowTitle, QStringLiteral("report.odt"));
    EXPECT_EQ(rows.back().windowTitle, QStringLiteral("budget.ods"));
    EXPECT_EQ(rows.back().bundleIdentifier, QStringLiteral("org.example.Editor"));
    EXPECT_GT(rows.back().endDate, rows.back().startDate);
}

// A store that cannot be opened, or whose commits fail (a full disk), loses nothing
// the loop records meanwhile: the records wait and are written once it works again.
TEST(InfoLogger, WhileTheStoreFailsRecordsWaitAndAreWrittenWhenItWorksAgain)
{
    auto wrapper = DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    const auto db = wrapper->db();
    SQLite::Database other(QFile::encodeName(db->path()).toStdString(), SQLite::OPEN_READWRITE);

    struct Case {
        const char* name;
        std::function<void(bool failing)> set;
    };
    bool opens = true;
    const Case cases[] = {
        {"the store cannot be opened", [&](bool failing) { opens = !failing; }},
        {"every commit fails",
         [&](bool failing) {
             other.exec(failing ? "CREATE TRIGGER full BEFORE INSERT ON app_activities"
                                  " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"
                                : "DROP TRIGGER full");
         }},
    };
    QDateTime start = t0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedLogger s;
        s.now = start;
        s.logger.setActivityStore(
            std::make_shared<InfoLoggerDatabaseStore>([&]() { return opens ? db : nullptr; }));
        c.set(true);
        s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("draft")});
        s.step(7);
        s.extractor.setFront(FrontApp{.windowTitle = QStringLiteral("review")});
        s.step(7);
        EXPECT_EQ(s.logger.numberOfPendingRecords(), 1u) << "the finished activity waits";
        EXPECT_TRUE(db->appActivities({ref(start), ref(start.addSecs(60))}).empty());

        c.set(false);
        s.step(6); // the next commit due writes them
        EXPECT_EQ(s.logger.numberOfPendingRecords(), 0u);
        ASSERT_TRUE(s.logger.commitPendingRecords());
        const auto rows = db->appActivities({ref(start), ref(start.addSecs(60))});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].windowTitle, QStringLiteral("draft"));
        EXPECT_EQ(rows[0].startDate, ref(start));
        EXPECT_EQ(rows[0].endDate, ref(start.addSecs(7)));
        EXPECT_EQ(rows[1].windowTitle, QStringLiteral("review"));
        EXPECT_EQ(rows[1].startDate, ref(start.addSecs(7)));
        EXPECT_EQ(rows[1].endDate, ref(start.addSecs(19)));
        EXPECT_EQ(s.logger.numberOfDroppedRecords(), 0);
        start = start.addSecs(3600);
    }
}
