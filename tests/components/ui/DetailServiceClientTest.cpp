#include "components/ui/InMemoryDetailServiceClient.h"
#include "components/ui/InfoLogger.h"
#include "components/ui/InfoLoggerCallDetector.h"
#include "components/ui/InfoLoggerExtractor.h"
#include "platform/foundation/TestClock.h"
#include "shared/ZRActivity.h"

#include <gtest/gtest.h>

#include <QCborMap>
#include <QMutex>

using namespace ZelmorUI;

namespace {

const QDateTime t0 = QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);
const QString editor = QStringLiteral("org.example.Editor");
const QString plain = QStringLiteral("org.example.Plain");

struct Front {
    qint32 pid = 100;
    std::optional<QString> bundleIdentifier = editor;
    QString windowTitle = QStringLiteral("notes.txt");
    bool clearsDetails = false;
};

// The frontmost application as the test says, its title filled as the
// application's extractor would.
class FrontExtractor : public InfoLoggerExtractor {
public:
    QSet<QString> noAccessibilityApplicationBundleIdentifiers() override { return {}; }
    std::shared_ptr<ZRActivity> getCurrentActivity() override
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = front.pid;
        app.bundleIdentifier = front.bundleIdentifier;
        return std::make_shared<ZRActivity>(platform::workspace::makeRunningApplication(app));
    }
    void callInfoExtractorFor(ZRActivity& activity) override
    {
        if (front.clearsDetails)
            activity.setDetails(nullptr);
        else
            activity.details()->setWindowTitle(front.windowTitle);
    }
    void relaunchWithDelay(double, const QVariantMap&) override {}
    InfoLoggerAccessibilityStatsProvider* accessibilityStatsProvider() override { return nullptr; }

    Front front;
};

// Sees the details as the sample hands them on.
class DetailsSeeingCallDetector : public InfoLoggerCallDetector {
public:
    bool hasRunningCall() override { return false; }
    std::optional<QString> descriptionOfRunningCalls() override { return std::nullopt; }
    void updateCallStatusForActivity(ZRActivity* activity) override
    {
        seen.push_back(activity && activity->details() ? std::optional(*activity->details()) : std::nullopt);
    }
    std::vector<std::optional<ZRActivityDetails>> seen;
};

class MemoryStore : public InfoLoggerActivityStore {
public:
    bool commit(std::vector<InfoLoggerActivityRecord*>& records) override
    {
        for (auto* record : records) {
            if (!record->storeIdentifier) {
                record->storeIdentifier = qint64(rows.size() + 1);
                rows.push_back(*record);
            } else {
                rows[size_t(*record->storeIdentifier - 1)].end = record->end;
            }
        }
        return true;
    }
    bool isAvailable() override { return true; }
    std::vector<InfoLoggerActivityRecord> rows;
};

// The service's answer for the editor: its document; for any other application: no extractor.
std::optional<QByteArray> serviceAnswer(const ZRActivityDetails& sent, qint32)
{
    ZRActivityDetails filled = sent;
    if (sent.windowTitle() == QStringLiteral("notes.txt")) {
        filled.setDocumentPath(QStringLiteral("/home/me/notes.txt"));
        filled.setPathComponents(QStringList{"Home", "notes.txt"});
        filled.setAutomationConsentState(ZRAutomationConsentState::granted);
    } else {
        filled.setNoInfoExtractorFound(true);
    }
    return filled.encode();
}

// A loop stepped by hand, one sample per simulated second, with an in-memory service.
struct Sampling {
    Sampling()
    {
        logger.setClock([this] { return now; });
        logger.setIdleTimeSource([] { return std::optional<double>(0.0); });
        logger.setActivityStore(store);
        logger.setInfoExtractor(&extractor);
        logger.setCallDetector(&calls);
        logger.setDetailServiceClient(service);
        service->setResponder(serviceAnswer);
        service->setClock(&clock);
        logger.setShouldTrack(true);
    }
    void step(int samples = 1)
    {
        for (int i = 0; i < samples; ++i) {
            logger.sampleOnce();
            now = now.addSecs(1);
            clock.setNow(now);
        }
    }
    std::vector<InfoLoggerActivityRecord> written()
    {
        logger.commitPendingRecords();
        return store->rows;
    }
    int requestsFor(qint32 pid)
    {
        int count = 0;
        for (const auto& request : service->requests())
            count += request.processIdentifier == pid;
        return count;
    }

    InfoLogger logger{InfoLogger::Threading::callerDrivesSamples};
    FrontExtractor extractor;
    DetailsSeeingCallDetector calls;
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<InMemoryDetailServiceClient> service = std::make_shared<InMemoryDetailServiceClient>();
    QDateTime now = t0;
    platform::TestClock clock{t0};
};

} // namespace

TEST(DetailServiceSampling, EachSampleIsSentOnceAndTheFilledRecordIsWritten)
{
    Sampling s;
    s.step(3);

    const auto requests = s.service->requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.processIdentifier, 100);
        // As the application's extractor left them.
        EXPECT_EQ(request.details.windowTitle(), QStringLiteral("notes.txt"));
        EXPECT_EQ(request.details.documentPath(), std::nullopt);
    }
    // The call detector comes after the service and reads the filled record.
    ASSERT_EQ(s.calls.seen.size(), 3u);
    ASSERT_TRUE(s.calls.seen.back());
    EXPECT_EQ(s.calls.seen.back()->documentPath(), QStringLiteral("/home/me/notes.txt"));

    const auto rows = s.written();
    ASSERT_EQ(rows.size(), 1u); // equal replies extend one activity
    EXPECT_EQ(rows[0].documentPath, QStringLiteral("/home/me/notes.txt"));
    EXPECT_EQ(rows[0].pathComponents, QStringList({"Home", "notes.txt"}));
    EXPECT_EQ(rows[0].windowTitle, QStringLiteral("notes.txt"));
    EXPECT_EQ(rows[0].end, t0.addSecs(2)); // the last sample so far
}

TEST(DetailServiceSampling, AnApplicationWithoutAnExtractorIsAskedOnlyOnce)
{
    Sampling s;
    s.extractor.front = {.pid = 200, .bundleIdentifier = plain, .windowTitle = QStringLiteral("Plain")};
    s.step(3);
    s.extractor.front = {};
    s.step(2);
    // Another process of the same application is not asked either.
    s.extractor.front = {.pid = 201, .bundleIdentifier = plain, .windowTitle = QStringLiteral("Plain")};
    s.step(2);

    EXPECT_EQ(s.requestsFor(200), 1);
    EXPECT_EQ(s.requestsFor(100), 2);
    EXPECT_EQ(s.requestsFor(201), 0);
    const auto rows = s.written();
    ASSERT_EQ(rows.size(), 3u);
    // Samples after the answer are not split from the one that got it.
    EXPECT_EQ(rows[0].start, t0);
    EXPECT_EQ(rows[0].end, t0.addSecs(3));
    EXPECT_EQ(rows[0].windowTitle, QStringLiteral("Plain"));
    EXPECT_EQ(rows[1].documentPath, QStringLiteral("/home/me/notes.txt"));
    EXPECT_EQ(rows[2].processIdentifier, 201);
    EXPECT_EQ(rows[2].end, t0.addSecs(6));
}

TEST(DetailServiceSampling, AFailedOrUnreadableReplyLeavesTheDetailsAndIsNotRemembered)
{
    QCborMap wrongType;
    wrongType.insert(QStringLiteral("documentPath"), 7);
    const struct {
        const char* name;
        std::optional<QByteArray> reply;
    } cases[] = {
        {"error reply", std::nullopt},
        {"not a record", QByteArray("\xff\x00", 2)},
        {"a key of the wrong type", wrongType.toCborValue().toCbor()},
    };
    ZRActivityDetails unchanged;
    unchanged.setWindowTitle(QStringLiteral("notes.txt"));
    for (const auto& c : cases) {
        Sampling s;
        s.service->setResponder([&](const ZRActivityDetails&, qint32) { return c.reply; });
        s.step(2);
        EXPECT_EQ(s.service->requests().size(), 2u) << c.name; // asked again
        ASSERT_EQ(s.calls.seen.size(), 2u) << c.name;
        EXPECT_EQ(s.calls.seen[1], unchanged) << c.name;
        const auto rows = s.written();
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].windowTitle, QStringLiteral("notes.txt")) << c.name;
        EXPECT_EQ(rows[0].documentPath, std::nullopt) << c.name;
    }
}

TEST(DetailServiceSampling, AReplyAfterTheTimeOutIsIgnored)
{
    Sampling s;
    s.logger.setDetailServiceTimeout(0.05);
    // Late, and it would say there is no s.extractor.
    s.service->setResponder([](const ZRActivityDetails& sent, qint32) {
        ZRActivityDetails filled = sent;
        filled.setDocumentPath(QStringLiteral("/late"));
        filled.setNoInfoExtractorFound(true);
        return std::optional(filled.encode());
    });
    s.service->setHoldsReplies(true);
    s.step(1); // returns after the time-out, without the reply
    s.service->releaseHeldReplies();

    ASSERT_EQ(s.calls.seen.size(), 1u);
    EXPECT_EQ(s.calls.seen[0]->documentPath(), std::nullopt);
    EXPECT_FALSE(s.calls.seen[0]->noInfoExtractorFound());
    auto rows = s.written();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].documentPath, std::nullopt);

    // The late answer taught nothing: the next sample asks again, and in time it counts.
    s.service->setHoldsReplies(false);
    s.step(1);
    EXPECT_EQ(s.service->requests().size(), 2u);
    rows = s.written();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].documentPath, QStringLiteral("/late"));
}

TEST(DetailServiceSampling, SamplesWithoutABundleIdentifierOrDetailsAreNotSent)
{
    Sampling s;
    s.extractor.front.bundleIdentifier = std::nullopt;
    s.step(1);
    s.extractor.front.bundleIdentifier = QString();
    s.step(1);
    s.extractor.front = {.clearsDetails = true};
    s.step(1);
    EXPECT_TRUE(s.service->requests().empty());
    const auto rows = s.written();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].windowTitle, QStringLiteral("notes.txt"));
    EXPECT_EQ(rows[2].windowTitle, std::nullopt);
}

// A crashing service used to leave a crash report a second: after each failure
// the loop waits twice as long before it asks again, up to five minutes, and
// counts what it skipped; the first answer ends the waiting.
TEST(DetailServiceSampling, AFailingServiceIsAskedLessAndLessOftenUntilItAnswers)
{
    Sampling s;
    s.service->setResponder([](const ZRActivityDetails&, qint32) { return std::optional<QByteArray>(); });
    s.step(1200); // twenty minutes
    // Asked at 0, 1, 3, 7, ... 255, 511 s, then every 300 s: 811, 1111.
    EXPECT_EQ(s.service->requests().size(), 12u);
    EXPECT_EQ(s.service->skippedRequestCount(), 1200 - 12);
    EXPECT_EQ(s.service->currentBackOff(), DetailServiceClient::maximumBackOff);

    s.service->setResponder(serviceAnswer);
    s.step(300);
    EXPECT_EQ(s.service->currentBackOff(), std::chrono::milliseconds(0));
    const size_t asked = s.service->requests().size();
    s.step(3);
    EXPECT_EQ(s.service->requests().size(), asked + 3) << "every sample is sent again";
    const auto rows = s.written();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().documentPath, QStringLiteral("/home/me/notes.txt"));
}
