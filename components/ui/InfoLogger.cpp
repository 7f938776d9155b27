#include "components/ui/InfoLogger.h"

#include "components/ui/ActivityWriter.h"
#include "components/ui/DetailServiceClient.h"
#include "components/ui/InfoLoggerCallDetector.h"
#include "components/ui/InfoLoggerDatabaseStore.h"
#include "components/ui/InfoLoggerExtractor.h"
#include "components/ui/InfoLoggerPresenter.h"
#include "components/ui/TrackerInstanceGuard.h"
#include "components/ui/XPCDetailServiceClient.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/windows/IdleTime.h"
#include "shared/ZRActivity.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace ZelmorUI {

namespace {

// A sample that comes much later than planned (the machine slept, the loop was
// stalled) must not count the time in between: the activity ends at its last
// sighting and a new one starts.
double maximumSampleGap(double interval)
{
    return std::max(3.0 * interval, 3.0);
}

double positiveOr(std::optional<double> value, double fallback)
{
    return value && *value > 0 ? *value : fallback;
}

InfoLoggerActivityRecord recordFor(const ZRActivity& activity)
{
    InfoLoggerActivityRecord record;
    record.processIdentifier = activity.applicationProcessIdentifier();
    record.bundleIdentifier = activity.applicationBundleIdentifier();
    if (activity.application()) record.applicationName = activity.application()->localizedName;
    const auto& details = activity.details();
    if (details) {
        record.privateActivity = details->isPrivateActivity();
        // Private content is recorded as the application only, never in detail.
        if (!record.privateActivity) {
            record.windowTitle = details->windowTitle();
            record.documentPath = details->documentPath();
            record.documentTitle = details->documentTitle();
            record.pathComponents = details->pathComponents();
        }
    }
    return record;
}

// Same application, and details that are equal (or both private, where nothing of
// them is recorded).
bool continuesActivity(const ZRActivity& current, const InfoLoggerActivityRecord& currentRecord,
                       const ZRActivity& next, const InfoLoggerActivityRecord& nextRecord)
{
    if (currentRecord.processIdentifier != nextRecord.processIdentifier ||
        currentRecord.bundleIdentifier != nextRecord.bundleIdentifier)
        return false;
    if (currentRecord.privateActivity && nextRecord.privateActivity) return true;
    return current == next;
}

} // namespace

InfoLogger& InfoLogger::sharedInstance()
{
    // Never destroyed: the loop's thread is stopped when the application quits.
    static InfoLogger* instance = [] {
        auto* logger = new InfoLogger(Threading::ownThread);
        logger->setDetailServiceClient(std::make_shared<XPCDetailServiceClient>());
        return logger;
    }();
    return *instance;
}

InfoLogger::InfoLogger(Threading threading)
    : m_threading(threading), m_store(std::make_shared<InfoLoggerDatabaseStore>()),
      m_sampleFailures(QStringLiteral("A sample (skipped)"))
{
    if (m_threading == Threading::ownThread) {
        if (auto defaults = platform::UserDefaults::standard()) {
            m_samplingInterval =
                positiveOr(defaults->doubleValue(samplingIntervalKey()), defaultSamplingInterval);
            m_idleThreshold = positiveOr(defaults->doubleValue(idleThresholdKey()), defaultIdleThreshold);
            m_detailServiceTimeout =
                positiveOr(defaults->doubleValue(detailServiceTimeoutKey()), defaultDetailServiceTimeout);
        }
    }
}

InfoLogger::~InfoLogger()
{
    stopThread();
}

QString InfoLogger::samplingIntervalKey()
{
    return QStringLiteral("InfoLogger_samplingInterval");
}

QString InfoLogger::idleThresholdKey()
{
    return QStringLiteral("InfoLogger_idleThreshold");
}

QString InfoLogger::detailServiceTimeoutKey()
{
    return QStringLiteral("InfoLogger_detailServiceTimeout");
}

QString InfoLogger::flushAndSyncFinishedNotification()
{
    return ActivityWriter::flushAndSyncFinishedNotification;
}

void InfoLogger::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void InfoLogger::setIdleTimeSource(std::function<std::optional<double>()> source)
{
    m_idleTimeSource = std::move(source);
}

void InfoLogger::setActivityStore(std::shared_ptr<InfoLoggerActivityStore> store)
{
    m_store = std::move(store);
}

void InfoLogger::setSamplingInterval(double seconds)
{
    if (seconds > 0) m_samplingInterval = seconds;
}

void InfoLogger::setIdleThreshold(double seconds)
{
    if (seconds > 0) m_idleThreshold = seconds;
}

void InfoLogger::setDetailServiceTimeout(double seconds)
{
    if (seconds > 0) m_detailServiceTimeout = seconds;
}

void InfoLogger::setDetailServiceClient(std::shared_ptr<DetailServiceClient> client)
{
    m_detailServiceClient = std::move(client);
}

QDateTime InfoLogger::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void InfoLogger::setShouldTrack(bool shouldTrack)
{
    m_shouldTrack = shouldTrack;
    if (!shouldTrack) {
        updateAppearsActive(false);
        // Close the running activity at once rather than at the next tick.
        if (m_thread)
            runOnLoop([this] {
                const QDateTime t = now();
                endCurrentActivity(t);
                commit(t);
            });
        return;
    }
    if (m_threading == Threading::ownThread) startThreadIfNeeded();
}

void InfoLogger::statusItemClicked()
{
    if (m_thread) runOnLoop([this] { commit(now()); });
}

void InfoLogger::runOnLoop(std::function<void()> job)
{
    if (!m_loopContext) return;
    QMetaObject::invokeMethod(m_loopContext, std::move(job), Qt::QueuedConnection);
}

void InfoLogger::startThreadIfNeeded()
{
    if (m_thread || m_shuttingDown) return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("InfoLogger"));
    m_loopContext = new QObject;
    m_loopContext->moveToThread(m_thread);
    m_thread->start();

    runOnLoop([this] {
        m_sampleTimer = new QTimer(m_loopContext);
        m_sampleTimer->setTimerType(Qt::PreciseTimer);
        m_sampleTimer->setInterval(int(samplingInterval() * 1000));
        QObject::connect(m_sampleTimer, &QTimer::timeout, m_loopContext, [this] { sample(now()); });
        m_sampleTimer->start();

        m_commitTimer = new QTimer(m_loopContext);
        m_commitTimer->setInterval(int(commitInterval * 1000));
        QObject::connect(m_commitTimer, &QTimer::timeout, m_loopContext, [this] { commitIfDue(now()); });
        m_commitTimer->start();
    });

    if (auto* app = QCoreApplication::instance()) {
        // Flush what is left when the application quits without prepareForShutdown,
        // and let the thread end before the application object goes.
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (!m_shuttingDown.exchange(true)) {
                m_finalFlushScheduled = true;
                runOnLoop([this] { finalFlush(); });
            }
            stopThread();
        });
    }
}

void InfoLogger::stopThread()
{
    if (!m_thread) return;
    // Queued behind whatever the loop still has to do; the loop ends its own
    // thread, so nothing here waits on a job that waits on the main thread.
    runOnLoop([this] {
        delete m_loopContext;
        m_loopContext = nullptr;
        m_sampleTimer = nullptr;
        m_commitTimer = nullptr;
        QThread::currentThread()->quit();
    });
    if (!m_thread->wait(5000)) {
        qCWarning(lcZelmor) << "The sampling loop did not stop in time";
        return; // leaked on purpose: deleting a running thread would abort
    }
    delete m_thread;
    m_thread = nullptr;
    // Nothing samples any more; its own thread ends with it.
    m_detailServiceClient.reset();
}

void InfoLogger::sampleOnce()
{
    Q_ASSERT(m_threading == Threading::callerDrivesSamples);
    sample(now());
}

bool InfoLogger::commitPendingRecords()
{
    Q_ASSERT(m_threading == Threading::callerDrivesSamples);
    return commit(now());
}

std::optional<InfoLoggerActivityRecord> InfoLogger::currentRecord() const
{
    return m_current;
}

std::optional<double> InfoLogger::idleSecondsIfIdle()
{
    const std::optional<double> idle =
        m_idleTimeSource ? m_idleTimeSource() : platform::windows::IdleTime::secondsSinceLastInput();
    // Unknown idle time counts as active.
    if (!idle || !std::isfinite(*idle) || *idle < idleThreshold()) return std::nullopt;
    // Someone in a call does not touch the keyboard but is not away.
    if (auto* detector = callDetector(); detector && detector->hasRunningCall()) return std::nullopt;
    return idle;
}

void InfoLogger::sample(const QDateTime& now)
{
    if (m_shuttingDown) return;
    ++m_numberOfSamples;
    try {
        if (!shouldTrack()) {
            updateAppearsActive(false);
            endCurrentActivity(now);
        } else if (const std::optional<double> idle = idleSecondsIfIdle()) {
            updateAppearsActive(false);
            // The user left at the last input, not when the threshold was crossed.
            endCurrentActivity(now, now.addMSecs(-qint64(std::llround(*idle * 1000))));
        } else {
            updateAppearsActive(true);
            std::shared_ptr<ZRActivity> activity;
            auto* extractor = infoExtractor();
            if (extractor) {
                activity = extractor->getCurrentActivity();
                if (activity) {
                    extractor->callInfoExtractorFor(*activity);
                    fillDetailsFromService(*activity);
                }
            }
            if (auto* detector = callDetector()) detector->updateCallStatusForActivity(activity.get());

            if (!activity) {
                endCurrentActivity(now);
            } else {
                InfoLoggerActivityRecord record = recordFor(*activity);
                // A clock set back ends the activity at its last sample: nothing may end
                // before it started.
                const qint64 sinceLastSample =
                    m_lastSampleTime.isValid() ? m_lastSampleTime.msecsTo(now) : -1;
                const bool inTime = sinceLastSample >= 0 &&
                                    sinceLastSample <= qint64(maximumSampleGap(samplingInterval()) * 1000);
                if (m_current && inTime &&
                    continuesActivity(*m_currentActivity, *m_current, *activity, record)) {
                    m_current->end = now;
                    m_currentActivity = activity;
                    m_currentIsDirty = true;
                } else {
                    // Back to back, the new activity takes over where the old one ends.
                    if (m_current && inTime) {
                        m_current->end = now;
                        m_currentIsDirty = true;
                    }
                    endCurrentActivity(now);
                    startActivity(activity, std::move(record), now);
                }
                m_lastSampleTime = now;
            }
        }
        m_sampleFailures.succeeded();
    } catch (const std::exception& error) {
        m_sampleFailures.failed(QString::fromUtf8(error.what()));
    } catch (...) {
        m_sampleFailures.failed(QStringLiteral("unknown exception"));
    }
    commitIfDue(now);
}

void InfoLogger::fillDetailsFromService(ZRActivity& activity)
{
    auto* details = activity.details();
    const auto& bundleIdentifier = activity.applicationBundleIdentifier();
    if (!details || !bundleIdentifier || bundleIdentifier->isEmpty()) return;
    if (m_bundleIdentifiersWithoutInfoExtractor.contains(*bundleIdentifier)) {
        // What the service would answer; it also keeps such an activity equal to
        // the sample that learnt it, so that the activity goes on.
        details->setNoInfoExtractorFound(true);
        return;
    }
    if (!m_detailServiceClient) return;

    const auto timeout = std::chrono::milliseconds(qint64(std::ceil(detailServiceTimeout() * 1000)));
    std::optional<ZRActivityDetails> filled =
        m_detailServiceClient->getDetails(*details, activity.applicationProcessIdentifier(), timeout);
    // Without a reply in time the details stay as the extractors left them.
    if (!filled) return;
    if (filled->noInfoExtractorFound()) m_bundleIdentifiersWithoutInfoExtractor.insert(*bundleIdentifier);
    activity.setDetails(std::make_shared<ZRActivityDetails>(std::move(*filled)));
}

void InfoLogger::startActivity(const std::shared_ptr<ZRActivity>& activity, InfoLoggerActivityRecord record,
                               const QDateTime& now)
{
    record.start = now;
    record.end = now;
    m_current = std::move(record);
    m_currentActivity = activity;
    m_currentIsDirty = true;
}

void InfoLogger::endCurrentActivity(const QDateTime& now, const std::optional<QDateTime>& lastInput)
{
    if (lastInput) {
        // What was recorded after the last input was not the user's time. A record
        // the store has not seen yet and that is left with nothing is dropped.
        for (InfoLoggerActivityRecord& record : m_recentlyCommitted) {
            if (record.end <= *lastInput) continue;
            record.end = std::max(record.start, *lastInput);
            m_finished.push_back(record);
        }
        for (auto it = m_finished.begin(); it != m_finished.end();) {
            if (it->end > *lastInput) it->end = std::max(it->start, *lastInput);
            if (it->end == it->start && !it->storeIdentifier)
                it = m_finished.erase(it);
            else
                ++it;
        }
    }
    if (!m_current) return;
    // A sample stands for the interval that follows it, up to now.
    if (m_lastSampleTime.isValid()) {
        const QDateTime coveredUntil = m_lastSampleTime.addMSecs(qint64(samplingInterval() * 1000));
        // After the clock was set back, now says nothing about how long the last
        // sample lasted.
        const QDateTime end = now < m_lastSampleTime ? coveredUntil : std::min(coveredUntil, now);
        if (end > m_current->end) {
            m_current->end = end;
            m_currentIsDirty = true;
        }
    }
    if (lastInput && m_current->end > *lastInput) {
        m_current->end = std::max(m_current->start, *lastInput);
        m_currentIsDirty = true;
    }
    const bool leftWithNothing =
        lastInput && m_current->end <= m_current->start && !m_current->storeIdentifier;
    if (!leftWithNothing && (m_currentIsDirty || !m_current->storeIdentifier))
        m_finished.push_back(std::move(*m_current));
    m_current.reset();
    m_currentActivity.reset();
    m_currentIsDirty = false;
}

bool InfoLogger::commitIfDue(const QDateTime& now)
{
    if (m_lastCommitTime.isValid() && m_lastCommitTime.msecsTo(now) < qint64(commitInterval * 1000) &&
        now >= m_lastCommitTime)
        return true;
    return commit(now);
}

bool InfoLogger::commit(const QDateTime& now)
{
    m_lastCommitTime = now;
    if (m_finished.empty() && !(m_current && m_currentIsDirty)) return true;
    // Only the one tracker that holds the guard records; another one is about to quit.
    const bool mayRecord = TrackerInstanceGuard::sharedInstance().tryAcquire();
    if (!mayRecord) qCWarning(lcZelmor) << "Another tracker records; dropping this one's activities";
    if (!mayRecord || !m_store) {
        // They belong to the tracker that records, or have nowhere to go.
        m_finished.clear();
        m_numberOfPendingRecords = 0;
        if (m_current) m_currentIsDirty = false;
        return false;
    }
    if (!m_store->isAvailable()) {
        // The store cannot be opened now; it is tried again at the next commit.
        keepPendingWithinCap();
        return false;
    }
    std::vector<InfoLoggerActivityRecord*> batch;
    batch.reserve(m_finished.size() + 1);
    for (auto& record : m_finished)
        batch.push_back(&record);
    if (m_current && m_currentIsDirty) batch.push_back(&*m_current);
    bool written = false;
    try {
        written = m_store->commit(batch);
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Writing activities failed:" << error.what();
    }
    if (!written) {
        keepPendingWithinCap();
        return false;
    }
    // Finished records stay at hand for as long as a break that began before
    // their end can still be detected.
    const QDateTime horizon =
        now.addMSecs(-qint64((idleThreshold() + maximumSampleGap(samplingInterval())) * 1000));
    std::erase_if(m_recentlyCommitted,
                  [&](const InfoLoggerActivityRecord& record) { return record.end < horizon; });
    for (auto& record : m_finished) {
        if (record.end >= horizon) m_recentlyCommitted.push_back(std::move(record));
    }
    m_finished.clear();
    m_numberOfPendingRecords = 0;
    m_currentIsDirty = false;
    return true;
}

void InfoLogger::keepPendingWithinCap()
{
    // Kept for the next commit, within reason: a store that keeps failing must not
    // make the tracker grow without end.
    if (m_finished.size() > maximumPendingRecords) {
        const size_t excess = m_finished.size() - maximumPendingRecords;
        m_finished.erase(m_finished.begin(), m_finished.begin() + ptrdiff_t(excess));
        const qint64 dropped = m_numberOfDroppedRecords += qint64(excess);
        static platform::log::RepeatedFailure overflow(QStringLiteral("Keeping activities for the store"));
        overflow.failed(QStringLiteral("%1 of the oldest activities dropped").arg(dropped));
    }
    m_numberOfPendingRecords = m_finished.size();
}

void InfoLogger::finalFlush()
{
    const QDateTime t = now();
    endCurrentActivity(t);
    commit(t);
    {
        std::lock_guard lock(m_finalFlushMutex);
        m_finalFlushDone = true;
    }
    m_finalFlushFinished.notify_all();
    QPointer<InfoLogger> self(this);
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [self] {
                platform::NotificationCenter::defaultCenter().post(flushAndSyncFinishedNotification());
                if (self) Q_EMIT self->flushFinished();
            },
            Qt::QueuedConnection);
    }
}

bool InfoLogger::prepareForShutdown()
{
    if (m_shuttingDown.exchange(true)) return false;
    updateAppearsActive(false);
    if (!m_store || !m_store->isAvailable()) {
        if (const size_t pending = m_numberOfPendingRecords.load())
            qCWarning(lcZelmor) << "Quitting while the store cannot be written:" << pending
                                << "activities are lost";
        return false;
    }
    if (m_thread) {
        m_finalFlushScheduled = true;
        runOnLoop([this] {
            if (m_sampleTimer) m_sampleTimer->stop();
            if (m_commitTimer) m_commitTimer->stop();
            finalFlush();
        });
        return true;
    }
    if (m_threading == Threading::callerDrivesSamples) {
        m_finalFlushScheduled = true;
        finalFlush();
        return true;
    }
    return false;
}

bool InfoLogger::flushSynchronously(std::chrono::milliseconds timeout)
{
    if (!m_shuttingDown.exchange(true)) {
        updateAppearsActive(false);
        if (!m_store || !m_store->isAvailable()) return true;
        if (!m_thread && m_threading == Threading::ownThread) return true; // never sampled
        if (m_thread) {
            runOnLoop([this] {
                if (m_sampleTimer) m_sampleTimer->stop();
                if (m_commitTimer) m_commitTimer->stop();
                finalFlush();
            });
        } else {
            finalFlush();
        }
        m_finalFlushScheduled = true;
    } else if (!m_finalFlushScheduled) {
        return true; // shut down earlier with nothing to flush
    }
    std::unique_lock lock(m_finalFlushMutex);
    return m_finalFlushFinished.wait_for(lock, timeout, [this] { return m_finalFlushDone; });
}

void InfoLogger::updateAppearsActive(bool active)
{
    if (m_appearsActive.exchange(active) == active) return;
    if (auto* app = QCoreApplication::instance()) {
        QPointer<InfoLogger> self(this);
        QMetaObject::invokeMethod(
            app,
            [self] {
                if (!self) return;
                if (auto* presenter = self->presenter()) presenter->updateStatusItemTransparency();
            },
            Qt::QueuedConnection);
    }
}

} // namespace ZelmorUI
