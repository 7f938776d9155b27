// Cost of one sample of the sampling loop, without the sampler's own work: an
// in-memory extractor hands out activities and the records go to a store that
// keeps nothing. What is left is the loop's bookkeeping: comparing, extending,
// starting activities and assembling commits.

#include "components/ui/InfoLogger.h"
#include "components/ui/InfoLoggerExtractor.h"
#include "shared/ZRActivity.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace ZelmorUI;

namespace {

class MemoryExtractor : public InfoLoggerExtractor {
public:
    explicit MemoryExtractor(int changeEvery) : m_changeEvery(changeEvery) {}
    QSet<QString> noAccessibilityApplicationBundleIdentifiers() override { return {}; }
    std::shared_ptr<ZRActivity> getCurrentActivity() override
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = 4242;
        app.bundleIdentifier = QStringLiteral("org.example.Editor");
        app.localizedName = QStringLiteral("Editor");
        auto activity = std::make_shared<ZRActivity>(platform::workspace::makeRunningApplication(app));
        const int document = m_changeEvery > 0 ? (m_count++ / m_changeEvery) % 7 : 0;
        activity->details()->setWindowTitle(QStringLiteral("Chapter %1.md — Editor").arg(document));
        activity->details()->setDocumentPath(QStringLiteral("/home/user/book/chapter%1.md").arg(document));
        return activity;
    }
    void callInfoExtractorFor(ZRActivity&) override {}
    void relaunchWithDelay(double, const QVariantMap&) override {}
    InfoLoggerAccessibilityStatsProvider* accessibilityStatsProvider() override { return nullptr; }

private:
    int m_changeEvery;
    int m_count = 0;
};

class DiscardingStore : public InfoLoggerActivityStore {
public:
    bool commit(std::vector<InfoLoggerActivityRecord*>& records) override
    {
        for (auto* record : records)
            if (!record->storeIdentifier) record->storeIdentifier = m_nextId++;
        benchmark::DoNotOptimize(records.data());
        return true;
    }
    bool isAvailable() override { return true; }

private:
    qint64 m_nextId = 1;
};

// state.range(0): a new document every that many samples (0: never).
void BM_InfoLoggerSample(benchmark::State& state)
{
    InfoLogger logger(InfoLogger::Threading::callerDrivesSamples);
    MemoryExtractor extractor(int(state.range(0)));
    QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC);
    logger.setClock([&] { return now; });
    logger.setIdleTimeSource([] { return std::optional<double>(1.0); });
    logger.setActivityStore(std::make_shared<DiscardingStore>());
    logger.setInfoExtractor(&extractor);
    logger.setShouldTrack(true);
    for (auto _ : state) {
        logger.sampleOnce();
        now = now.addSecs(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InfoLoggerSample)->Arg(0)->Arg(10)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    // The loop takes the single-tracker lock; keep it out of the user's folders.
    QTemporaryDir home;
    qputenv("ZELMOR_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
