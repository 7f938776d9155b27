#include "components/ui/StatusItemInfoProvider.h"

#include "components/database/DateRangeHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/StatusItemPresenter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/StatusItem.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace ZelmorUI {

namespace {

QString translated(const char* text, const char* comment)
{
    return QCoreApplication::translate("StatusItemInfoProvider", text, comment);
}

void collectScores(const std::vector<ZelmorDatabase::ProjectNode>& nodes, QHash<int64_t, double>& scores)
{
    for (const auto& node : nodes) {
        scores.insert(node.project.id, node.project.productivityScore);
        collectScores(node.children, scores);
    }
}

} // namespace

StatusItemInfoProvider& StatusItemInfoProvider::sharedInstance()
{
    static StatusItemInfoProvider* instance = new StatusItemInfoProvider;
    return *instance;
}

StatusItemInfoProvider::StatusItemInfoProvider(DatabaseProvider database) : m_database(std::move(database))
{
    m_refreshTimer.setInterval(30 * 1000);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { dispatchStatusUpdateRequest(); });
    m_coalescingTimer.setSingleShot(true);
    connect(&m_coalescingTimer, &QTimer::timeout, this, [this] {
        if (m_presenter) m_presenter->updateStatusItemProperties();
    });
    // A timer started, stopped or edited here or in the main application.
    platform::NotificationCenter::defaultCenter().addObserver(
        OngoingTaskActivityManager::updatedNotification(), nullptr, platform::DispatchQueue::main(),
        [this](const platform::Notification&) { dispatchStatusUpdateRequest(); }, this);
    if (QCoreApplication::instance()) {
        platform::DistributedNotificationCenter::defaultCenter().addObserver(
            OngoingTaskActivityManager::updatedNotification(),
            [this](const QString&, const QVariantMap&) { dispatchStatusUpdateRequest(); }, this);
    }
}

StatusItemInfoProvider::~StatusItemInfoProvider() = default;

std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> StatusItemInfoProvider::database() const
{
    if (m_database) return m_database();
    auto wrapper = DatabaseWrapper::sharedInstance();
    return wrapper ? wrapper->db() : nullptr;
}

QDateTime StatusItemInfoProvider::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void StatusItemInfoProvider::setPresenter(StatusItemPresenter* presenter)
{
    m_presenter = presenter;
    if (m_presenter)
        m_refreshTimer.start();
    else
        m_refreshTimer.stop();
}

QString StatusItemInfoProvider::formatDuration(double seconds)
{
    const qint64 minutes = qint64(std::floor(std::max(0.0, seconds) / 60.0));
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString StatusItemInfoProvider::formatProductivityScore(double score)
{
    return QStringLiteral("%1%").arg(qRound(std::clamp(score, -1.0, 1.0) * 100));
}

StatusItemInfoProvider::Summary StatusItemInfoProvider::summary() const
{
    Summary result;
    auto db = database();
    if (!db) return result;
    const QDateTime current = now();
    const QDate today = current.toTimeZone(m_zone).date();
    const double dayStart = ZelmorDatabase::referenceSecondsFromDateTime(today.startOfDay(m_zone));
    const double nowSeconds = ZelmorDatabase::referenceSecondsFromDateTime(current);
    try {
        QHash<int64_t, double> scores;
        collectScores(db->projectTree(), scores);
        double scoredTime = 0;
        double weightedScore = 0;
        for (const auto& activity : db->appActivities({dayStart, std::max(dayStart, nowSeconds)})) {
            // The sample week is not the user's time.
            if (activity.isSample) continue;
            const double overlap =
                std::min(activity.endDate, nowSeconds) - std::max(activity.startDate, dayStart);
            if (overlap <= 0) continue;
            result.trackedToday += overlap;
            if (activity.projectID && scores.contains(*activity.projectID)) {
                scoredTime += overlap;
                weightedScore += overlap * scores.value(*activity.projectID);
            }
        }
        if (scoredTime > 0) result.productivityScore = weightedScore / scoredTime;
        result.runningTimer = OngoingTaskActivityManager::runningActivityIn(*db);
        if (result.runningTimer)
            result.runningTimerElapsed = std::max(0.0, nowSeconds - result.runningTimer->startDate);
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading today's status failed:" << error.what();
    }
    return result;
}

void StatusItemInfoProvider::updateStatusItem(platform::ui::StatusItem* statusItem,
                                              platform::ui::MenuItem* productivityScoreMenuItem,
                                              platform::ui::MenuItem* taskInfoMenuItem)
{
    m_statusItem = statusItem;
    const Summary s = summary();
    if (statusItem) {
        statusItem->setTitle(formatDuration(s.runningTimer ? s.runningTimerElapsed : s.trackedToday));
        statusItem->setToolTip(
            s.runningTimer
                ? translated("Timer running", "Tooltip of the status item while a timer runs.")
                : translated("Tracked today", "Tooltip of the status item: the time tracked today."));
    }
    if (productivityScoreMenuItem) {
        productivityScoreMenuItem->setTitle(
            s.productivityScore ? translated("Productivity Score: %1",
                                             "Status menu item with today's productivity score, e.g. '45%'.")
                                      .arg(formatProductivityScore(*s.productivityScore))
                                : translated("Productivity Score: –",
                                             "Status menu item when today has no time in projects."));
    }
    if (taskInfoMenuItem) {
        if (s.runningTimer) {
            const QString title = s.runningTimer->title.value_or(
                translated("Untitled", "Title of a time entry that has none."));
            taskInfoMenuItem->setTitle(
                translated("Timer: %1 (%2)", "Status menu item: the running timer's title and elapsed time.")
                    .arg(title, formatDuration(s.runningTimerElapsed)));
        } else {
            taskInfoMenuItem->setTitle(
                translated("No Timer Running", "Status menu item when no timer runs."));
        }
    }
}

void StatusItemInfoProvider::setStatusItemHighlighted(bool highlighted)
{
    if (m_statusItem) m_statusItem->setHighlighted(highlighted);
}

void StatusItemInfoProvider::dispatchStatusUpdateRequest(std::optional<double> delaySeconds)
{
    const int delay = int(std::max(0.0, delaySeconds.value_or(0.0)) * 1000);
    // Timers belong to the main thread; requests from elsewhere hop over.
    QMetaObject::invokeMethod(
        this,
        [this, delay] {
            if (!m_coalescingTimer.isActive() || m_coalescingTimer.remainingTime() > delay)
                m_coalescingTimer.start(delay);
        },
        Qt::AutoConnection);
}

QString StatusItemInfoProvider::syncStatusTitle()
{
    return translated("Sync is not set up",
                      "Status menu item: this computer does not sync with a web service.");
}

void StatusItemInfoProvider::prepareSyncStatusMenuItem(platform::ui::MenuItem* item)
{
    if (item) item->setTitle(syncStatusTitle());
    if (m_presenter) m_presenter->updateSyncStatusItemWithTitle(syncStatusTitle());
}

} // namespace ZelmorUI
