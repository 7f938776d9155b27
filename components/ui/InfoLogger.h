#pragma once

#include "components/ui/InfoLoggerActivityStore.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThread;
class QTimer;
class ZRActivity;

namespace ZelmorUI {

class DetailServiceClient;
class InfoLoggerCallDetector;
class InfoLoggerExtractor;
class InfoLoggerPresenter;

// The sampling loop. Once per sampling interval, while tracking is on and the
// user is not idle, it asks the extractor for the current activity, lets the
// application's extractor, the detail service and the call detector look at it,
// and records it: the current application activity is extended while
// application and details stay the same, and a new one starts when they change. Records are committed
// to the store at least every few seconds and on shutdown.
//
// The loop runs on a thread of its own and never blocks the main thread; the
// extractor and the call detector are called on that thread only, one sample at
// a time. For tests a logger can be made without a thread: sampleOnce() then
// runs one sample on the caller's thread.
class InfoLogger : public QObject {
    Q_OBJECT

public:
    static InfoLogger& sharedInstance();

    enum class Threading { ownThread, callerDrivesSamples };
    explicit InfoLogger(Threading threading = Threading::ownThread);
    ~InfoLogger() override;

    // Settings in the tracker's standard user defaults.
    static QString samplingIntervalKey();     // seconds between samples, default 1
    static QString idleThresholdKey();        // seconds without input that count as idle, default 300
    static QString detailServiceTimeoutKey(); // seconds to wait for the detail service, default 1
    static constexpr double defaultSamplingInterval = 1.0;
    static constexpr double defaultIdleThreshold = 300.0;
    static constexpr double defaultDetailServiceTimeout = 1.0;
    static constexpr double commitInterval = 5.0;
    // While the store cannot be written, finished activities wait in memory, at
    // most this many; beyond it the oldest go.
    static constexpr size_t maximumPendingRecords = 10000;

    // The objects the loop talks to; they outlive the loop (the tracker's delegate
    // and the call detector live for the process). May be set from any thread.
    InfoLoggerPresenter* presenter() const { return m_presenter.load(); }
    void setPresenter(InfoLoggerPresenter* presenter) { m_presenter = presenter; }
    InfoLoggerExtractor* infoExtractor() const { return m_infoExtractor.load(); }
    void setInfoExtractor(InfoLoggerExtractor* extractor) { m_infoExtractor = extractor; }
    InfoLoggerCallDetector* callDetector() const { return m_callDetector.load(); }
    void setCallDetector(InfoLoggerCallDetector* detector) { m_callDetector = detector; }

    // Thread-safe. Switching tracking on starts the loop's thread the first time.
    bool shouldTrack() const { return m_shouldTrack.load(); }
    void setShouldTrack(bool shouldTrack);

    // Tracking is on and the user is not idle.
    bool appearsActive() const { return m_appearsActive.load(); }

    // The status menu opened: commit soon, so that what the menu shows from the
    // store includes the last seconds.
    void statusItemClicked();

    // Stops sampling and starts a final flush of what is not yet in the store;
    // when it has finished, flushAndSyncFinishedNotification is posted on the
    // process's notification centre (on the main thread). Returns false when
    // nothing had to be flushed; nothing is posted then.
    bool prepareForShutdown();
    static QString flushAndSyncFinishedNotification();
    // The final flush, waited for: for a process that ends without returning to
    // its event loop. Starts it unless prepareForShutdown() did; true when it has
    // finished within the timeout. Not from the loop's own thread.
    bool flushSynchronously(std::chrono::milliseconds timeout);

    // Seams, mainly for tests. Set them before tracking starts.
    void setClock(std::function<QDateTime()> clock);
    void setIdleTimeSource(std::function<std::optional<double>()> source);
    void setActivityStore(std::shared_ptr<InfoLoggerActivityStore> store);
    void setSamplingInterval(double seconds);
    void setIdleThreshold(double seconds);
    void setDetailServiceTimeout(double seconds);
    double samplingInterval() const { return m_samplingInterval.load(); }
    double idleThreshold() const { return m_idleThreshold.load(); }
    double detailServiceTimeout() const { return m_detailServiceTimeout.load(); }
    // The detail service that fills each sample's details: for the shared instance
    // the service on the session bus; other loggers have none unless set.
    void setDetailServiceClient(std::shared_ptr<DetailServiceClient> client);

    // One sample now, on the caller's thread (only for a logger without a thread).
    void sampleOnce();
    // Writes what is pending now, on the caller's thread (same restriction).
    bool commitPendingRecords();

    // The activity being extended, as it will be written (for tests and diagnostics;
    // loop thread or the thread that drives the samples).
    std::optional<InfoLoggerActivityRecord> currentRecord() const;
    qint64 numberOfSamples() const { return m_numberOfSamples.load(); }
    // Finished activities waiting for the store, and those dropped beyond the cap.
    size_t numberOfPendingRecords() const { return m_numberOfPendingRecords.load(); }
    qint64 numberOfDroppedRecords() const { return m_numberOfDroppedRecords.load(); }

Q_SIGNALS:
    // Emitted on the main thread after the loop posted flushAndSyncFinishedNotification.
    void flushFinished();

private:
    void startThreadIfNeeded();
    void stopThread();
    void sample(const QDateTime& now);
    // Ends the open activity at its last sample (within now); with lastInput, what
    // was recorded after it is cut off.
    void endCurrentActivity(const QDateTime& now, const std::optional<QDateTime>& lastInput = std::nullopt);
    void startActivity(const std::shared_ptr<ZRActivity>& activity, InfoLoggerActivityRecord record,
                       const QDateTime& now);
    bool commitIfDue(const QDateTime& now);
    bool commit(const QDateTime& now);
    void keepPendingWithinCap();
    void finalFlush();
    void updateAppearsActive(bool active);
    // Seconds since the last input when they count as idle, else none.
    std::optional<double> idleSecondsIfIdle();
    void fillDetailsFromService(ZRActivity& activity);
    QDateTime now() const;
    void runOnLoop(std::function<void()> job);

    const Threading m_threading;
    std::atomic<InfoLoggerPresenter*> m_presenter{nullptr};
    std::atomic<InfoLoggerExtractor*> m_infoExtractor{nullptr};
    std::atomic<InfoLoggerCallDetector*> m_callDetector{nullptr};
    std::atomic<bool> m_shouldTrack{false};
    std::atomic<bool> m_appearsActive{false};
    std::atomic<bool> m_shuttingDown{false};
    std::atomic<bool> m_finalFlushScheduled{false};
    std::mutex m_finalFlushMutex;
    std::condition_variable m_finalFlushFinished;
    bool m_finalFlushDone = false; // under m_finalFlushMutex
    std::atomic<double> m_samplingInterval{defaultSamplingInterval};
    std::atomic<double> m_idleThreshold{defaultIdleThreshold};
    std::atomic<double> m_detailServiceTimeout{defaultDetailServiceTimeout};
    std::atomic<qint64> m_numberOfSamples{0};
    std::atomic<size_t> m_numberOfPendingRecords{0};
    std::atomic<qint64> m_numberOfDroppedRecords{0};

    std::function<QDateTime()> m_clock;
    std::function<std::optional<double>()> m_idleTimeSource;
    std::shared_ptr<InfoLoggerActivityStore> m_store;
    std::shared_ptr<DetailServiceClient> m_detailServiceClient;

    QThread* m_thread = nullptr;
    QObject* m_loopContext = nullptr; // lives on the loop's thread
    QTimer* m_sampleTimer = nullptr;
    QTimer* m_commitTimer = nullptr;

    // Loop state: touched only on the loop's thread (or the driving thread).
    std::shared_ptr<ZRActivity> m_currentActivity;
    std::optional<InfoLoggerActivityRecord> m_current;
    bool m_currentIsDirty = false;
    std::vector<InfoLoggerActivityRecord> m_finished;
    // Written records that ended within the idle threshold: a break found later
    // moves their end back to the last input.
    std::vector<InfoLoggerActivityRecord> m_recentlyCommitted;
    QDateTime m_lastSampleTime;
    QDateTime m_lastCommitTime;
    // Applications the detail service has no extractor for; not asked again while
    // the process runs.
    QSet<QString> m_bundleIdentifiersWithoutInfoExtractor;
    platform::log::RepeatedFailure m_sampleFailures;
};

} // namespace ZelmorUI
